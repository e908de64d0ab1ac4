#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/building/WallQuadSet.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <vector>

class HomeWall;
class HousePlane;
class Wall3dAttachement;
class WallAttachment;

// A wall in 3D: a top, two end caps and, on each long face, a row of quads leaving a hole
// for every door and window, with the holes lined by reveal quads. Each opening gets a
// child object hanging below the wall's node. Moving the wall or an opening only re-lays the
// quads out; a change in the set of holes rebuilds them.
class Wall3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit Wall3dObject(HomeWall* wall);
    ~Wall3dObject() override;

    void build() override;
    void applyEntity(HomeEntityBase* entity) override;
    bool containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override;
    ObjectBase3d* pick(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override;
    std::vector<Ogre::Entity*> highlightEntities() override { return m_highlightList; }
    void* queryInterface(int id) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    // The openings that cut holes: alive, shown in 3D, sorted along the wall.
    std::vector<WallAttachment*> collectOpenings() const;
    void addAttachment(WallAttachment* attachment);
    // Destroys every quad and builds them anew for the current holes.
    void rebuild();
    // 0 or 1 for a node of a long face, -1 for any other (with openings: the top, the caps
    // and the reveals).
    int faceOfNode(Ogre::SceneNode* node) const;

    HomeWall* wall() const { return m_wall; }
    const std::vector<WallQuadSet>& quadSets() const { return m_quadSets; }
    HousePlane* fullFace0() const { return m_fullFace0; }
    HousePlane* fullFace1() const { return m_fullFace1; }
    HousePlane* startCap() const { return m_startCap; }
    HousePlane* top() const { return m_top; }
    HousePlane* endCap() const { return m_endCap; }
    const std::vector<Wall3dAttachement*>& children() const { return m_children; }

private:
    // The child object of an opening of this wall, following it; the quads are left as they are.
    void addChild(WallAttachment* attachment);
    void buildPlanes();
    void clearPlanes();
    HousePlane* newPlane(int kind, float width, float height, RenderMaterial* material);
    void onChildDestroyed(DestroySender* child);
    void onLayoutChanged();

    HomeWall* m_wall;
    std::vector<WallQuadSet> m_quadSets;
    HousePlane* m_fullFace0 = nullptr;
    HousePlane* m_fullFace1 = nullptr;
    HousePlane* m_startCap = nullptr;
    HousePlane* m_top = nullptr;
    HousePlane* m_endCap = nullptr;
    std::vector<Wall3dAttachement*> m_children;
    std::vector<Ogre::Entity*> m_highlightList;
    SignalSaferGroup m_wallConnections;
};
