#pragma once

#include "scene3d/building/DoorPart.h"
#include "scene3d/building/Wall3dAttachement.h"

class HomeDoor;

// A door in its wall's hole: the model of its door type fitted to the opening and the wall's
// thickness, with leaves that swing or panels that slide when it is shown open. The open
// state lives only here. A model lacking one of its named parts shows what it has.
class Door3dObject : public Wall3dAttachement
{
public:
    Signal<void()> modelChanged;

    Door3dObject(SceneContainerNode* parent, HomeDoor* door);
    ~Door3dObject() override;

    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    void loadDoorModel();
    void onModelLoaded() override;
    void layoutDoor();
    void onFieldChanged(Field* field, EntityBase* entity);
    // The model keeps the place the layout gives it.
    void alignModelToOrigin() override {}
    void* queryInterface(int id) override;
    void applyMaterial(RenderMaterial* material) override;
    Signal<void()>* materialsChangedSignal() override { return &modelChanged; }

    HomeDoor* door() const { return m_door; }
    const Ogre::AxisAlignedBox& frameBounds() const { return m_frameBounds; }
    const DoorPart& leaf() const { return m_leaf; }
    const DoorPart& leftLeaf() const { return m_leftLeaf; }
    const DoorPart& rightLeaf() const { return m_rightLeaf; }
    const DoorSlidePart& slidePanel2() const { return m_slidePanel2; }
    const DoorSlidePart& slidePanel3() const { return m_slidePanel3; }

private:
    void onGeometry(HomeEntityBase*) { layoutDoor(); }
    Ogre::SceneNode* namedPart(const char* name) const;
    void takeLeaf(const char* name, DoorPart& part);
    void takePanel(const char* name, DoorSlidePart& part);
    void placeLeaf(DoorPart& part, int leafIndex);
    void turnLeaf(DoorPart& part, int leafIndex);
    // The door type whose parts were taken from the loaded model.
    int m_loadedType = -1;

    HomeDoor* m_door;
    Ogre::AxisAlignedBox m_frameBounds;
    bool m_open = false;
    DoorPart m_leaf, m_leftLeaf, m_rightLeaf;
    DoorSlidePart m_slidePanel2, m_slidePanel3;
};
