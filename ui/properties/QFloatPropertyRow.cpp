/*
 * Edits a float in a number box whose range, step and unit label come from the field's attributes.
 * createEditor settles the unit once; setValue and onValueChange then scale by it in opposite
 * directions, so both must treat the unit alike.
 */
#include "ui/properties/QFloatPropertyRow.h"

#include "plan2d/SignalBlocker.h"
#include "widgets/ShownValues.h"

#include <QDoubleSpinBox>
#include <QLabel>

#include <algorithm>

namespace {
constexpr int kMillimetres = -3;
constexpr int kMetres = 0;
} // namespace

QWidget* QFloatPropertyRow::createEditor()
{
    auto* editor = new QWidget;
    m_spin = new QDoubleSpinBox(editor);
    m_spin->setGeometry(0, 0, 80, 20);
    m_unitLabel = new QLabel(editor);
    m_unitLabel->setGeometry(82, 0, 20, 20);

    const Field* f = field();
    const char* unit = f->attribute("p_unit");
    // Text that is no number converts to 0, which counts as metres.
    m_unit = unit ? QByteArray(unit).toInt() : 0;
    if (const char* minimum = f->attribute("p_min"))
        m_spin->setMinimum(QByteArray(minimum).toDouble());
    // A field without a unit steps like metres but gets no label.
    if (!unit || m_unit == kMetres) {
        m_spin->setSingleStep(0.05);
        if (unit)
            m_unitLabel->setText(QStringLiteral("m"));
    } else if (m_unit == kMillimetres) {
        m_unitLabel->setText(QStringLiteral("mm"));
        m_spin->setSingleStep(1);
        m_spin->setMaximum(10000);
    }
    // Read after the unit's own maximum of 10000 so that the attribute wins. Limits are in shown
    // units: with millimetres, "500" allows 0.5 in the entity.
    if (const char* maximum = f->attribute("p_max"))
        m_spin->setMaximum(QByteArray(maximum).toDouble());
    fitEditor();

    connect(m_spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &QFloatPropertyRow::onValueChange);
    return editor;
}

void QFloatPropertyRow::fitEditor()
{
    // Wide enough for the lowest and the highest value the box takes, and for the unit.
    m_spin->ensurePolished();
    m_spin->resize(std::max(m_spin->width(), m_spin->sizeHint().width()), m_spin->height());
    m_unitLabel->ensurePolished();
    // right() is the last pixel inside the box, so a box 80 wide at 0 ends at 79 and the label
    // starts at 82.
    m_unitLabel->setGeometry(m_spin->geometry().right() + 3, 0, std::max(20, m_unitLabel->sizeHint().width()), 20);
    m_unitLabel->parentWidget()->resize(m_unitLabel->geometry().right() + 1, std::max(20, m_spin->geometry().bottom() + 1));
}

void QFloatPropertyRow::setValue(void* valueAddress)
{
    const float value = *static_cast<float*>(valueAddress);
    // Keeps the box's rounding and clamping of a loaded value from being written back into the
    // entity.
    SignalBlocker block(m_spin);
    showNumber(m_spin, m_unit == kMillimetres ? double(value) * 1000.0 : double(value));
}

void QFloatPropertyRow::onValueChange()
{
    const double shown = m_spin->value();
    // Undoes the scaling of setValue: 2400 in the box is stored as 2.4.
    writeValue<float>(static_cast<float>(m_unit == kMillimetres ? shown * 0.001 : shown));
}
