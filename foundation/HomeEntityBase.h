#pragma once

#include "foundation/EntityBase.h"
#include "foundation/SaveIdMap.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "foundation/geometry/Vector2.h"

#include <QVarLengthArray>

class HomeEntityBase;

// The signal of a plan entity's geometry change (the entity): each emission also tells
// entityChanges about the entity, after the slots have run.
class GeometryChangedSignal : public Signal<void(HomeEntityBase*)> {
public:
    void emit(HomeEntityBase* entity);
    void emitExcept(const void* object, HomeEntityBase* entity);
};

// Base of the entities of a design: save id, plan stacking offset, layer, the alive flag
// that undo and redo toggle, the preview flag of entities still being placed, 2D and 3D
// visibility, and the signals plan items and 3D objects follow.
class HomeEntityBase : public EntityBase {
public:
    // A field marked with markGeometryField changed.
    GeometryChangedSignal geometryChanged;
    Signal<void(bool)> aliveChanged;
    Signal<void(bool)> visible2dChanged;
    Signal<void()> visible3dChanged;
    // The new z value (zValue()).
    Signal<void(double)> zChanged;

    HomeEntityBase();
    ~HomeEntityBase() override;
    // An entity is one of the live ones from construction to destruction; copies would
    // break that chain.
    HomeEntityBase(const HomeEntityBase&) = delete;
    HomeEntityBase& operator=(const HomeEntityBase&) = delete;

    // The class's selection bit in the plan (0: cannot be selected there).
    virtual int selectionBit() const = 0;
    // Plan bounds; by default an empty-sized rectangle at the origin that contains no point.
    virtual OrientedRect2d bounds() const;
    // This entity when bounds() contains the plan point, else null.
    virtual HomeEntityBase* hitTest(const Vector2& point);
    // Re-targets reference fields after a load (see resolveRefFields); empty by default.
    virtual void resolveReferences(const SaveIdMap& saveIds);
    // Stores the flag and emits aliveChanged.
    virtual void setAlive(bool alive);
    virtual bool isPreview() const { return m_preview; }
    virtual OrientedRect2d selectionBounds() const { return bounds(); }
    // Takes n as save id and returns the next free number; owners of saved sub-entities
    // number those after themselves.
    virtual int assignSaveId(int n);
    // Enters this entity under its save id, replacing one entered before under that id.
    virtual void registerSaveId(SaveIdMap& saveIds);

    int saveId() const { return m_saveId; }
    bool isAlive() const { return m_alive; }
    // No signal.
    void setPreview(bool preview) { m_preview = preview; }
    int layerId() const { return m_layerId; }
    // Announced through entityLayerChanged when the id changes.
    void setLayerId(int layerId);
    float zOffset() const { return m_zOffset; }

    bool isVisible(bool in3d) const { return in3d ? m_visible3d : m_visible2d; }
    // Sets the 3D flag and emits visible3dChanged, or the 2D flag and visible2dChanged.
    void setVisible(bool visible, bool in3d);
    // Stores the offset and emits zChanged with the new z value.
    void setZOffset(float zOffset);
    // The z of the entity's plan item: the stacking level of its type plus zOffset.
    float zValue() const;
    int typeZLevel() const { return zLevelOfType(typeId()); }
    // Stacking level of a type id; 0 for ids without one.
    static int zLevelOfType(int typeId);

    // Declares "saveId", "zOffset" and "layerId"; every home entity class calls it first.
    static void declareFields(ClassDefinitionBase& definition);
    // Re-targets every reference field whose saved id is 0 or more to the entity entered
    // under that id; an id nobody was entered under leaves the reference empty.
    void resolveRefFields(const SaveIdMap& saveIds);

    // Writes the number of live home entities to standard output when there are any;
    // returns that number.
    static int reportLiveCount();
    static int liveCount();

protected:
    // Changes of this field emit geometryChanged (constructors only). The name is kept as
    // given: a string literal.
    void markGeometryField(const char* name);

    int m_saveId = -1;
    bool m_alive = true;
    bool m_preview = false;
    bool m_visible2d = true;
    bool m_visible3d = true;
    float m_zOffset = 0;
    int m_layerId = -1;

private:
    void onOwnFieldChanged(Field* field, EntityBase* object);
    bool isGeometryField(const char* name) const;

    // The geometry field names: a handful per class, held inline, where a hash set cost a
    // large design's load several allocations per entity.
    QVarLengthArray<const char*, 5> m_geometryFields;
    // Neighbours among the live home entities (see liveCount).
    HomeEntityBase* m_previousLive = nullptr;
    HomeEntityBase* m_nextLive = nullptr;
};

// A home entity's layer id changed: through setLayerId, or through an announced write of its
// "layerId" field (an undo or redo). The document that holds the entity makes it follow its
// new layer's visibility here, whoever made the change.
extern Signal<void(HomeEntityBase*)> entityLayerChanged;
