#include "ui/properties2d/QPillarProperties.h"

#include "document/contents/HomePillar.h"
#include "plan2d/SignalBlocker.h"
#include "ui_QPillarProperties.h"

QPillarProperties::QPillarProperties() : m_form(std::make_unique<Ui::QPillarProperties>())
{
    m_form->setupUi(this);
    connect(m_form->_spPositionX, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spPositionY, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spHeight, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
    connect(m_form->_spWidth, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
}

QPillarProperties::~QPillarProperties() = default;

void QPillarProperties::updateFromEntity(HomeEntityBase* entity)
{
    const SignalBlocker blocker(m_form->_spHeight, m_form->_spWidth, m_form->_spPositionX, m_form->_spPositionY);
    auto* pillar = static_cast<HomePillar*>(entity);
    setCurrentEntity(pillar);
    const Vector2 position = pillar->position();
    m_form->_spPositionX->setValue(position.x * 1000.0f);
    m_form->_spPositionY->setValue(position.y * 1000.0f);
    const Vector2 size = pillar->size();
    m_form->_spWidth->setValue(size.x * 1000.0f);
    m_form->_spHeight->setValue(size.y * 1000.0f);
}

void QPillarProperties::onPositionChange()
{
    const bool xBox = sender() == m_form->_spPositionX;
    edit<HomePillar>("pillar position edit", [this, xBox](HomePillar* pillar) {
        Vector2 position = pillar->position();
        if (xBox)
            position.x = static_cast<float>(m_form->_spPositionX->value() * 0.001);
        else
            position.y = static_cast<float>(m_form->_spPositionY->value() * 0.001);
        record(pillar, "position");
        pillar->setPosition(position);
    });
}

void QPillarProperties::onSizeChange()
{
    const bool widthBox = sender() == m_form->_spWidth;
    edit<HomePillar>("pillar size edit", [this, widthBox](HomePillar* pillar) {
        Vector2 size = pillar->size();
        if (widthBox)
            size.x = static_cast<float>(m_form->_spWidth->value() * 0.001);
        else
            size.y = static_cast<float>(m_form->_spHeight->value() * 0.001);
        record(pillar, "size");
        pillar->setSize(size);
    });
}
