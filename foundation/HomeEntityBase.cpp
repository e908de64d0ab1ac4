#include "foundation/HomeEntityBase.h"

#include "foundation/EntityRef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The live home entities, chained through the entities themselves: entering and leaving
// touch only the neighbours, where a hash set of addresses cost a large design's load a
// cache miss or more per entity. Plain globals, so entities ending while statics are torn
// down at exit still find them.
HomeEntityBase* g_firstLive = nullptr;
int g_liveCount = 0;

// Base plan z of each entity type's item, by type id.
constexpr int kTypeZLevels[30] = {
    0, 1, 2, 2, 3, 0, 0, 7, 3, 0, // 1 wall, 2 door, 3 window, 4 object, 7 pillar, 8 text
    0, 0, 10, 0, 0, 10, 0, 9, 0, 1, // 12 point light, 15 lamp light, 17 ceiling, 19 power box
    1, 1, 0, 0, 0, 0, 0, 0, 0, 8,   // 20 power line, 21 power panel, 29 rule
};

} // namespace

Signal<void(HomeEntityBase*)> entityLayerChanged;

HomeEntityBase::HomeEntityBase()
{
    // Connected first, so among equal priorities it runs before every other listener.
    fieldChanged.connect(this, &HomeEntityBase::onOwnFieldChanged);
    m_nextLive = g_firstLive;
    if (g_firstLive)
        g_firstLive->m_previousLive = this;
    g_firstLive = this;
    ++g_liveCount;
}

HomeEntityBase::~HomeEntityBase()
{
    if (m_previousLive)
        m_previousLive->m_nextLive = m_nextLive;
    else
        g_firstLive = m_nextLive;
    if (m_nextLive)
        m_nextLive->m_previousLive = m_previousLive;
    --g_liveCount;
}

void HomeEntityBase::onOwnFieldChanged(Field* field, EntityBase*)
{
    if (!field)
        return;
    if (isGeometryField(field->name.c_str()))
        geometryChanged.emit(this);
    else if (field->name == "layerId")
        entityLayerChanged.emit(this);
}

void HomeEntityBase::setLayerId(int layerId)
{
    if (layerId == m_layerId)
        return;
    m_layerId = layerId;
    entityChanges::notify(this);
    entityLayerChanged.emit(this);
}

void HomeEntityBase::markGeometryField(const char* name)
{
    if (!isGeometryField(name))
        m_geometryFields.append(name);
}

bool HomeEntityBase::isGeometryField(const char* name) const
{
    return std::any_of(m_geometryFields.begin(), m_geometryFields.end(),
                       [name](const char* marked) { return std::strcmp(marked, name) == 0; });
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
    entityChanges::notify(this, entityChanges::Change::Alive);
}

int HomeEntityBase::assignSaveId(int n)
{
    m_saveId = n;
    return n + 1;
}

void HomeEntityBase::registerSaveId(SaveIdMap& saveIds)
{
    saveIds.enter(m_saveId, this);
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
    entityChanges::notify(this);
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
        ref.set(saveIds.find(ref.savedId));
    }
}

int HomeEntityBase::liveCount()
{
    return g_liveCount;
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

void GeometryChangedSignal::emit(HomeEntityBase* entity)
{
    Signal::emit(entity);
    entityChanges::notify(entity);
}

void GeometryChangedSignal::emitExcept(const void* object, HomeEntityBase* entity)
{
    Signal::emitExcept(object, entity);
    entityChanges::notify(entity);
}
