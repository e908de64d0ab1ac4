/*
 * Loads a window's width, position and offset into three boxes and writes edits back to it. Width
 * and position go through inherited helpers both ways, while the offset is loaded and written
 * here. The boxes' signals are blocked during a load, so that showing a value does not start an
 * edit.
 */
#include "ui/properties2d/QWindowProperties.h"

#include "document/contents/HomeWindow.h"
#include "plan2d/SignalBlocker.h"
#include "ui/properties2d/Millimetres.h"
#include "ui_QWindowProperties.h"
#include "widgets/ShownValues.h"

QWindowProperties::QWindowProperties() : m_form(std::make_unique<Ui::QWindowProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    connect(m_form->_spWidth, SIGNAL(valueChanged(double)), this, SLOT(onWidthChange()));
    connect(m_form->_spPosition, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spOffset, SIGNAL(valueChanged(double)), this, SLOT(onOffsetChange()));
}

QWindowProperties::~QWindowProperties() = default;

void QWindowProperties::updateFromEntity(HomeEntityBase* entity)
{
    const SignalBlocker blocker(m_form->_spWidth, m_form->_spPosition, m_form->_spOffset);
    auto* window = static_cast<HomeWindow*>(entity);
    setCurrentEntity(window);
    showWidthAndPosition(*window, m_form->_spWidth, m_form->_spPosition);
    showNumber(m_form->_spOffset, millimetresOf(window->getOffset()));
}

void QWindowProperties::onWidthChange()
{
    editWidth("window width edit", m_form->_spWidth->value());
}

void QWindowProperties::onPositionChange()
{
    editPosition("window position edit", m_form->_spPosition->value());
}

void QWindowProperties::onOffsetChange()
{
    edit<HomeWindow>("window depth edit", [this](HomeWindow* window) {
        // Recorded while the window still holds the old offset; an entered 600 is then written as
        // 0.6 metres.
        record(window, "offset");
        // Written without a field signal; the geometry signal rebuilds the window's views.
        window->setScalarField("offset", metresOf(m_form->_spOffset->value()), true);
        // Emitted after the write, so that whatever rebuilds from the window reads the new offset.
        window->geometryChanged.emit(window);
    });
}
