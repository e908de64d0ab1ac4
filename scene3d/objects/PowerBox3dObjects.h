#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <memory>
#include <string>

class HomeAtWallObject;
class HomePowerPanel;

// A wiring item on a wall face drawn as a thin box standing out of the face, centred on the
// item's position. The object's frame is the item's: x along the face, y out of it, z up.
class WallItemBox3dObject : public ObjectBase3d
{
public:
    explicit WallItemBox3dObject(HomeAtWallObject* item);
    ~WallItemBox3dObject() override;

    std::vector<Ogre::Entity*> highlightEntities() override;
    void applyEntity(HomeEntityBase* entity) override;

    HomeAtWallObject* item() const { return m_item; }
    // Null until built.
    HouseBox* box() const { return m_box.get(); }

protected:
    void makeBox(const char* materialName);

private:
    HomeAtWallObject* m_item;
    std::unique_ptr<HouseBox> m_box;
};

// The distribution box: 0.5 m wide, 0.35 m high, 0.02 m deep.
class HomePowerBox3dObject : public WallItemBox3dObject
{
public:
    using WallItemBox3dObject::WallItemBox3dObject;
    void build() override;
    static void registerCreator();
};

// A socket or switch panel, 0.086 m square and 0.005 m deep, showing the picture of its type.
class PowerPanel3dObject : public WallItemBox3dObject
{
public:
    explicit PowerPanel3dObject(HomePowerPanel* panel);
    void build() override;
    static void registerCreator();

    // The picture a panel type shows; a type without one of its own shows type 0's.
    static std::string pictureOfType(int type);

private:
    void updatePicture(Field* field, EntityBase* entity);

    HomePowerPanel* m_panel;
    SignalSaferGroup m_panelConnections;
};
