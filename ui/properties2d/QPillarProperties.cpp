/*
 * Connects the pillar form to a pillar. Loading makes the pillar current and fills four boxes with
 * signals blocked; a later change of a box takes the pillar's present vector, replaces one
 * component, records the field and writes the whole vector back. Size is a plain length here, with
 * no scale in between.
 */
#include "ui/properties2d/QPillarProperties.h"

#include "document/contents/HomePillar.h"
#include "plan2d/SignalBlocker.h"
#include "ui/properties2d/Millimetres.h"
#include "ui_QPillarProperties.h"
#include "widgets/ShownValues.h"

QPillarProperties::QPillarProperties() : m_form(std::make_unique<Ui::QPillarProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    connect(m_form->_spPositionX, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spPositionY, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spHeight, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
    connect(m_form->_spWidth, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
}

QPillarProperties::~QPillarProperties() = default;

void QPillarProperties::updateFromEntity(HomeEntityBase* entity)
{
    // Both slots write to the current pillar, so a signal during loading would turn a mere display
    // into an edit.
    const SignalBlocker blocker(m_form->_spHeight, m_form->_spWidth, m_form->_spPositionX, m_form->_spPositionY);
    auto* pillar = static_cast<HomePillar*>(entity);
    setCurrentEntity(pillar);
    const Vector2 position = pillar->position();
    showNumber(m_form->_spPositionX, millimetresOf(position.x));
    showNumber(m_form->_spPositionY, millimetresOf(position.y));
    const Vector2 size = pillar->size();
    showNumber(m_form->_spWidth, millimetresOf(size.x));
    showNumber(m_form->_spHeight, millimetresOf(size.y));
}

void QPillarProperties::onPositionChange()
{
    const bool xBox = sender() == m_form->_spPositionX;
    const double value = (xBox ? m_form->_spPositionX : m_form->_spPositionY)->value();
    edit<HomePillar>("pillar position edit", [this, xBox, value](HomePillar* pillar) {
        // For a pillar at (1.5, 2.0), typing 2500 in the Y box gives (1.5, 2.5). X comes from the
        // pillar and not from its box, so it keeps any fraction of a millimetre that the box does
        // not show.
        const Vector2 position = withComponent(pillar->position(), xBox, value);
        record(pillar, "position");
        pillar->setPosition(position);
    });
}

void QPillarProperties::onSizeChange()
{
    // Width is the first component and height the second; the same flag picks the box to read and
    // the component to replace.
    const bool widthBox = sender() == m_form->_spWidth;
    const double value = (widthBox ? m_form->_spWidth : m_form->_spHeight)->value();
    edit<HomePillar>("pillar size edit", [this, widthBox, value](HomePillar* pillar) {
        const Vector2 size = withComponent(pillar->size(), widthBox, value);
        record(pillar, "size");
        pillar->setSize(size);
    });
}
