#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/geometry/Vector2.h"
#include "foundation/WeakRef.h"

#include <OgreVector.h>
#include <QColor>
#include <QString>
#include <string>
#include <variant>

class EntityBase;

// Restores one reflected field of one entity, found by name. Undo and redo both swap the
// kept value with the field's current one and announce the field change. Double, unsigned,
// quaternion and reference fields are not kept; for them only the announcement happens.
// The entity is held weakly (a material can end before the commands that edited it), and a
// command whose entity is gone does nothing.
class PropertyModifyCommand : public SwapCommand
{
public:
    PropertyModifyCommand(EntityBase* entity, const char* fieldName);

    EntityBase* entity() const { return m_entity.get(); }
    const std::string& fieldName() const { return m_fieldName; }

private:
    void exchange() override;

    using Value = std::variant<std::monostate, int, QString, float, Vector2, bool, QColor, Ogre::Vector3>;

    WeakRef<EntityBase> m_entity;
    std::string m_fieldName;
    Value m_value;
    // The entity's default mark, which the edit ends and its undo gives back.
    bool m_modelDefault = false;
};
