/*
 * Puts a slider beside the float row's number box, both writing the same field. The box, its
 * limits and its handler come from the base class.
 */
#include "ui/properties/QSliderPropertyRow.h"

#include "plan2d/SignalBlocker.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>

QWidget* QSliderPropertyRow::createEditor()
{
    QWidget* editor = QFloatPropertyRow::createEditor();
    m_slider = new QSlider(Qt::Horizontal, editor);
    m_slider->setGeometry(0, 0, 100, 20);
    m_slider->setRange(0, 100);
    // The slider spans 0 to 1 in hundredths; the box beside it goes no further unless the
    // field says so.
    if (!field()->attribute("p_max"))
        spinBox()->setMaximum(1);
    spinBox()->setGeometry(105, 0, 50, 20);
    // The box has moved and its maximum may have changed, so the unit label and editor are fitted
    // again.
    fitEditor();
    connect(m_slider, &QSlider::valueChanged, this, &QSliderPropertyRow::onSliderChange);
    return editor;
}

void QSliderPropertyRow::setValue(void* valueAddress)
{
    QFloatPropertyRow::setValue(valueAddress);
    SignalBlocker block(m_slider);
    // The cast cuts off: 0.456 puts the slider at 45, and the block keeps 0.45 from being written
    // back.
    m_slider->setValue(static_cast<int>(*static_cast<float*>(valueAddress) * 100.0f));
}

void QSliderPropertyRow::onSliderChange(int position)
{
    const float value = static_cast<float>(position) * 0.01f;
    writeValue<float>(value);
    // The value is already stored; an unblocked box would write it a second time.
    SignalBlocker block(spinBox());
    spinBox()->setValue(value);
}
