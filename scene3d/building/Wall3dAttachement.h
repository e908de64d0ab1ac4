#pragma once

#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

class HomeWall;
class WallAttachment;
struct OpeningInWall;
struct WallOpeningBox;

// The opening's box along its wall.
WallOpeningBox openingBox(const WallAttachment& attachment);

// Base of the 3D objects of doors and windows, children of their wall's object. It tells
// the wall when the opening moves (the wall re-lays its quads), when its hole must be cut
// or closed again (deleted, restored, shown or hidden in 3D) and ends itself when the
// opening leaves the wall.
class Wall3dAttachement : public ObjectBase3d, public IMaterialEntity
{
public:
    Signal<void()> placementChanged;
    Signal<void()> openingsChanged;

    Wall3dAttachement(SceneContainerNode* parent, WallAttachment* attachment);
    ~Wall3dAttachement() override;

    // Only tells the wall; doors and windows lay themselves out on their own signal.
    void applyEntity(HomeEntityBase* entity) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    WallAttachment* attachment() const { return m_attachment; }

protected:
    // The wall the opening stands in; null once it has left it.
    HomeWall* hostWall() const;
    // The opening's box and, while it stands in a wall, that wall's thickness and offset.
    void fillOpening(OpeningInWall& opening) const;
    SignalSaferGroup m_openingConnections;

private:
    void onWallChanged(WallAttachment*, HomeWall*);
    void onGeometry(HomeEntityBase* entity) { applyEntity(entity); }
    void onAlive(bool alive);
    void onVisible3d() { openingsChanged.emit(); }
    void unhook();

    Ogre::SceneNode* m_savedParent = nullptr;
    WallAttachment* m_attachment;
};
