#include "foundation/EntityTransformCommand.h"

#include "foundation/EntityInterfaces.h"
#include "foundation/PropertyWidgetRefresh.h"

EntityTransformCommand::EntityTransformCommand(IMovableEntity* movable, IResizableEntity* resizable,
                                               IRotatableEntity* rotatable)
    : m_movable(movable)
    , m_resizable(resizable)
    , m_rotatable(rotatable)
{
    // The entity the interfaces belong to: every one of them is a base of it.
    if (movable)
        m_entity = dynamic_cast<WeakRefBase*>(movable);
    else if (rotatable)
        m_entity = dynamic_cast<WeakRefBase*>(rotatable);
    else if (resizable)
        m_entity = dynamic_cast<WeakRefBase*>(resizable);
    if (m_movable)
        m_position = m_movable->position();
    if (m_resizable)
        m_size = m_resizable->size();
    if (m_rotatable)
        m_rotation = m_rotatable->rotation();
}

void EntityTransformCommand::exchange()
{
    if (!m_entity)
        return;
    if (m_movable) {
        const Vector2 current = m_movable->position();
        m_movable->setPosition(m_position);
        m_position = current;
    }
    if (m_resizable) {
        const Vector2 current = m_resizable->size();
        m_resizable->setSize(m_size);
        m_size = current;
    }
    if (m_rotatable) {
        const float current = m_rotatable->rotation();
        m_rotatable->setRotation(m_rotation);
        m_rotation = current;
    }
    refreshPropertyWidget();
}
