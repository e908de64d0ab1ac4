#include "foundation/HomeEntityBase.h"

#include "foundation/EntityRef.h"

#include <cstdio>
#include <iterator>

namespace {

std::unordered_set<const HomeEntityBase*>& liveEntities()
{
    // Never freed: entities may still end while statics are torn down at exit.
    static auto* entities = new std::unordered_set<const HomeEntityBase*>;
    return *entities;
}

// Base plan z of each entity type's item, by type id.
constexpr int kTypeZLevels[30] = {
    0, 1, 2, 2, 3, 0, 0, 7, 3, 0, // 1 wall, 2 door, 3 window, 4 object, 7 pillar, 8 text
    0, 0, 10, 0, 0, 10, 0, 9, 0, 1, // 12 point light, 15 lamp light, 17 ceiling, 19 power box
    1, 1, 0, 0, 0, 0, 0, 0, 0, 8,   // 20 power line, 21 power panel, 29 rule
};

} // namespace

HomeEntityBase::HomeEntityBase()
{
    // Connected first, so among equal priorities it runs before every other listener.
    fieldChanged.connect(this, &HomeEntityBase::onOwnFieldChanged);
    liveEntities().insert(this);
}

HomeEntityBase::~HomeEntityBase()
{
    liveEntities().erase(this);
}

void HomeEntityBase::onOwnFieldChanged(Field* field, EntityBase*)
{
    if (field && m_geometryFields.count(field->name))
        geometryChanged.emit(this);
}

OrientedRect2d HomeEntityBase::bounds() const
{
    return OrientedRect2d();
}

HomeEntityBase* HomeEntityBase::hitTest(const Vector2& point)
{
    return bounds().contains(point) ? this : nullptr;
}

void HomeEntityBase::resolveReferences(const SaveIdMap&)
{
}

void HomeEntityBase::setAlive(bool alive)
{
    m_alive = alive;
    aliveChanged.emit(alive);
}

int HomeEntityBase::assignSaveId(int n)
{
    m_saveId = n;
    return n + 1;
}

void HomeEntityBase::registerSaveId(SaveIdMap& saveIds)
{
    saveIds[m_saveId] = this;
}

void HomeEntityBase::setVisible(bool visible, bool in3d)
{
    if (in3d) {
        m_visible3d = visible;
        visible3dChanged.emit();
    } else {
        m_visible2d = visible;
        visible2dChanged.emit(visible);
    }
}

void HomeEntityBase::setZOffset(float zOffset)
{
    m_zOffset = zOffset;
    zChanged.emit(static_cast<double>(zValue()));
}

float HomeEntityBase::zValue() const
{
    return static_cast<float>(typeZLevel()) + m_zOffset;
}

int HomeEntityBase::zLevelOfType(int typeId)
{
    if (typeId < 0 || typeId >= static_cast<int>(std::size(kTypeZLevels)))
        return 0;
    return kTypeZLevels[typeId];
}

void HomeEntityBase::declareFields(ClassDefinitionBase& definition)
{
    definition.addIntField("saveId", &HomeEntityBase::m_saveId);
    definition.addFloatField("zOffset", &HomeEntityBase::m_zOffset);
    definition.addIntField("layerId", &HomeEntityBase::m_layerId);
}

void HomeEntityBase::resolveRefFields(const SaveIdMap& saveIds)
{
    for (const Field& field : classDefinition()->fields()) {
        if (field.type != FieldEntityRef)
            continue;
        auto& ref = field.value<EntityRef>(this);
        if (ref.savedId < 0)
            continue;
        auto it = saveIds.find(ref.savedId);
        ref.set(it == saveIds.end() ? nullptr : it->second);
    }
}

int HomeEntityBase::liveCount()
{
    return static_cast<int>(liveEntities().size());
}

int HomeEntityBase::reportLiveCount()
{
    const int count = liveCount();
    if (count != 0) {
        std::printf("%d", count);
        std::fflush(stdout);
    }
    return count;
}
