#include "foundation/ResizeInPlaneCommand.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

ResizeInPlaneCommand::ResizeInPlaneCommand(EntityBase* entity, const Vector2& positionInPlane, const Vector2& size)
    : m_positionInPlane(positionInPlane)
    , m_size(size)
{
    m_entity.assign(entity);
}

void ResizeInPlaneCommand::exchange()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return;
    auto* resizable =
        static_cast<IResizableInPlaneEntity*>(entity->queryInterface(ResizableInPlaneEntityId));
    if (!resizable)
        return;
    const Vector2 position = resizable->positionInPlane();
    const Vector2 size = resizable->rectInPlane().size();
    resizable->setPositionInPlane(m_positionInPlane);
    resizable->setSizeInPlane(m_size.x, m_size.y);
    m_positionInPlane = position;
    m_size = size;
}
