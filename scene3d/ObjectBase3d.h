#pragma once

class HomeEntityBase;

// Base of the 3D objects that show document entities, one object per entity. The object
// never outlives its entity.
class ObjectBase3d
{
public:
    explicit ObjectBase3d(HomeEntityBase* entity) : m_entity(entity) {}
    virtual ~ObjectBase3d() = default;
    ObjectBase3d(const ObjectBase3d&) = delete;
    ObjectBase3d& operator=(const ObjectBase3d&) = delete;

    // The entity shown; the 3D tools and side panels reach it through here.
    HomeEntityBase* entity() const { return m_entity; }

private:
    HomeEntityBase* m_entity;
};
