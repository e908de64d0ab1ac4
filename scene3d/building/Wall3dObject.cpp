/*
 * Builds a wall from flat quads around its openings and keeps a child object for each door and
 * window. buildPlanes only creates quads with provisional sizes; applyEntity then reads the wall,
 * has layoutWall work out every quad and puts them in place. A moved opening just runs the layout
 * again, while a changed set of openings rebuilds the quads. Both steps take the openings from
 * collectOpenings, so the quad sets and the layout's sets match by index.
 */
#include "scene3d/building/Wall3dObject.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "document/walls/HomeWall.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/building/HousePlane.h"
#include "scene3d/building/Window3dObject.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace {

const char* const WallMaterial = "white_wall_deferr";

void place(HousePlane* plane, const WallQuad& q)
{
    plane->setSize(q.width, q.height);
    plane->setPosition(q.position);
}

} // namespace

Wall3dObject::Wall3dObject(HomeWall* wall) : ObjectBase3d(wall, nullptr), m_wall(wall)
{
    setProbeMask(sceneNode(), 2);
}

Wall3dObject::~Wall3dObject()
{
    // Cut first, so that the children destroyed below no longer call back into this wall.
    m_wallConnections.clear();
    // Openings end before their wall, but when the whole scene is taken down the wall may
    // go first: its openings' nodes hang below its own and go with it, so they go before.
    const std::vector<Wall3dAttachement*> children = std::move(m_children);
    for (Wall3dAttachement* child : children)
        child->destroy();
    // Reflection clones hang below the quads' nodes: they go before the quads.
    clearContent();
    clearPlanes();
}

void Wall3dObject::build()
{
    m_wallConnections.connect(m_wall->attachmentAdded, this, &Wall3dObject::addAttachment, m_wall);
    // The openings already in the wall get their objects first and the quads are built once
    // around all of them, rather than rebuilt for each: a design opens with many walls.
    const std::vector<WallAttachment*> attachments = m_wall->attachments();
    for (WallAttachment* attachment : attachments)
        addChild(attachment);
    buildPlanes();
}

std::vector<WallAttachment*> Wall3dObject::collectOpenings() const
{
    const std::vector<WallAttachment*>& all = m_wall->attachments();
    std::vector<OpeningState> states;
    states.reserve(all.size());
    for (WallAttachment* a : all)
        states.push_back({a->isAlive(), a->isVisible(true), a->getPosition()});
    std::vector<WallAttachment*> openings;
    // The states were pushed in the order of the wall's attachments, so the indexes returned here
    // pick from that same list.
    for (size_t i : holeOrder(states))
        openings.push_back(all[i]);
    return openings;
}

HousePlane* Wall3dObject::newPlane(int kind, float width, float height, RenderMaterial* material)
{
    auto* plane = new HousePlane(width, height, WallMaterial, 1.0f, this);
    plane->setKind(kind);
    // Without a material the quad keeps the plain wall material it was made with.
    if (material)
        bindSharedMaterial(plane->entity()->getSubEntity(0), material);
    return plane;
}

// Overwrites the plane pointers and appends to the sets and the highlight list, so all of them
// must be empty beforehand, as rebuild sees to. A layout has to follow, since the sizes given here
// are mostly placeholders.
void Wall3dObject::buildPlanes()
{
    const size_t openings = collectOpenings().size();
    // The caps face outwards along the wall, -x at the start and +x at the end, and the top faces
    // up.
    m_startCap = newPlane(5, 1, 1, m_wall->getEdge0Material());
    m_top = newPlane(2, 1, 1, nullptr);
    m_endCap = newPlane(4, 1, 1, m_wall->getEdge1Material());
    for (HousePlane* p : {m_startCap, m_top, m_endCap})
        m_highlightList.push_back(p->entity());

    RenderMaterial* face0 = m_wall->getFace0Material();
    RenderMaterial* face1 = m_wall->getFace1Material();
    // An unbroken wall has one quad per face and no sets; with openings the sets take the place of
    // these two quads.
    if (openings == 0) {
        const float length = m_wall->getDirectionFrom(HomeWall::Start).length();
        m_fullFace0 = newPlane(1, length, kWallHeight, face0);
        m_fullFace1 = newPlane(0, length, kWallHeight, face1);
        m_highlightList.push_back(m_fullFace0->entity());
        m_highlightList.push_back(m_fullFace1->entity());
    }
    // The two faces of a set, both highlighted with the wall.
    auto addFaces = [&](WallQuadSet& set, int slot0, int slot1) {
        set.planes[slot0] = newPlane(1, 1, kWallHeight, face0);
        set.planes[slot1] = newPlane(0, 1, kWallHeight, face1);
        m_highlightList.push_back(set.planes[slot0]->entity());
        m_highlightList.push_back(set.planes[slot1]->entity());
    };
    auto spanSet = [&] {
        WallQuadSet set;
        addFaces(set, Face0, Face1);
        m_quadSets.push_back(set);
    };
    // Sets alternate between a stretch of wall and an opening and end with a stretch. Two openings
    // give five sets: stretch, opening, stretch, opening, stretch.
    for (size_t i = 0; i < openings; ++i) {
        spanSet();
        WallQuadSet set;
        addFaces(set, Face0, Face1);
        // The quads lining the hole take no material of the wall and stay out of the highlight
        // list.
        for (int slot : {Lintel, StartJamb, EndJamb, SillTop})
            set.planes[slot] = newPlane(wallQuadKind(slot), 1, kWallHeight, nullptr);
        addFaces(set, SillFace0, SillFace1);
        m_quadSets.push_back(set);
    }
    if (openings > 0)
        spanSet();
    // New entities start out visible, so a hidden wall has to pass its state down to them.
    sceneNode()->setVisible(isVisible(), true);
    applyAllMaterials();
}

void Wall3dObject::clearPlanes()
{
    // The pointers go back to null because applyEntity, containsNode and faceOfNode take a set
    // pointer for a living quad.
    for (HousePlane** p : {&m_fullFace0, &m_fullFace1, &m_startCap, &m_top, &m_endCap}) {
        if (*p)
            (*p)->destroy();
        *p = nullptr;
    }
    for (WallQuadSet& set : m_quadSets) {
        for (HousePlane* p : set.planes) {
            if (p)
                p->destroy();
        }
    }
    m_quadSets.clear();
}

void Wall3dObject::applyEntity(HomeEntityBase*)
{
    // The top exists in every built wall, so a null one means that there is nothing to lay out
    // yet.
    if (!m_top)
        return;
    const std::vector<WallAttachment*> openings = collectOpenings();
    // A hole count that no longer matches the built sets (a change that reached no signal
    // the wall follows) rebuilds rather than lay quads out past the sets' end.
    const size_t builtOpenings = m_quadSets.size() / 2;
    if (openings.size() != builtOpenings) {
        // rebuild calls this method again, but with sets freshly made from the same openings, so
        // the counts agree and the layout is done there.
        rebuild();
        return;
    }
    setPosition(Ogre::Vector3(m_wall->position1().x, m_wall->position1().y, 0));

    Vector2 start0, end0, start1, end1;
    m_wall->getFaceSegment(0, start0, end0);
    m_wall->getFaceSegment(1, start1, end1);
    WallFaces faces;
    faces.start0 = Ogre::Vector2(start0.x, start0.y);
    faces.end0 = Ogre::Vector2(end0.x, end0.y);
    faces.start1 = Ogre::Vector2(start1.x, start1.y);
    faces.end1 = Ogre::Vector2(end1.x, end1.y);
    faces.thickness = m_wall->thickness();
    faces.offset = m_wall->offset();
    std::vector<WallOpeningBox> boxes;
    boxes.reserve(openings.size());
    for (WallAttachment* o : openings)
        boxes.push_back(openingBox(*o));
    const WallLayout layout = layoutWall(faces, boxes);

    place(m_top, layout.top);
    place(m_startCap, layout.startCap);
    place(m_endCap, layout.endCap);
    // The two full faces are created and destroyed together, so one test covers both.
    if (m_fullFace0) {
        place(m_fullFace0, layout.fullFace0);
        place(m_fullFace1, layout.fullFace1);
    }
    for (size_t i = 0; i < m_quadSets.size(); ++i) {
        for (int slot = 0; slot < WallQuadSlotCount; ++slot) {
            HousePlane* plane = m_quadSets[i].planes[slot];
            // Stretches of plain wall fill just the two face slots; their other slots are null.
            if (!plane)
                continue;
            place(plane, layout.sets[i][slot]);
            // A quad with its bounds off is kept, so that a later layout can bring it back without
            // a rebuild.
            plane->setBoundsEnabled(layout.sets[i][slot].boundsEnabled);
        }
    }
    const Vector2 dir = m_wall->getDirectionFrom(HomeWall::Start);
    // The quads are laid out along the node's x axis; this turn brings them, and the openings'
    // nodes below, into the wall's direction.
    setNodeOrientation(sceneNode(), Ogre::Quaternion(Ogre::Degree(dir.angle()), Ogre::Vector3::UNIT_Z));
    // Sizing the quads changed their UV scales, so this has to follow the placing.
    refreshReflectionUvScales();
}

// The quads lining a hole are left out, so a hit on one of them does not select the wall.
bool Wall3dObject::containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox&)
{
    for (HousePlane* p : {m_startCap, m_top, m_endCap, m_fullFace0, m_fullFace1}) {
        if (p && p->planeNode() == node)
            return true;
    }
    for (const WallQuadSet& set : m_quadSets) {
        for (int slot : {Face0, Face1, SillFace0, SillFace1}) {
            if (set.planes[slot] && set.planes[slot]->planeNode() == node)
                return true;
        }
    }
    return false;
}

ObjectBase3d* Wall3dObject::pick(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds)
{
    if (containsNode(node, bounds)) {
        // Brings the world transforms below the wall up to date before the bounds are measured
        // from them.
        sceneNode()->_update(true, false);
        bounds = subtreeWorldBounds(sceneNode());
        return this;
    }
    // The openings are asked once the wall's own quads have missed; the first one hit fills in the
    // bounds.
    for (Wall3dAttachement* child : m_children) {
        if (ObjectBase3d* hit = child->pick(node, bounds))
            return hit;
    }
    return nullptr;
}

void* Wall3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

std::vector<RenderMaterial*> Wall3dObject::materials()
{
    return {m_wall->getFace0Material(), m_wall->getFace1Material(), m_wall->getEdge0Material(),
            m_wall->getEdge1Material()};
}

void Wall3dObject::addAttachment(WallAttachment* attachment)
{
    addChild(attachment);
    // The new opening needs quad sets of its own, so a layout alone would not do.
    rebuild();
}

void Wall3dObject::addChild(WallAttachment* attachment)
{
    // An attachment that is neither window nor door gets no object here.
    Wall3dAttachement* child = nullptr;
    if (attachment->typeId() == HomeWindow::kTypeId)
        child = new Window3dObject(this, static_cast<HomeWindow*>(attachment));
    else if (attachment->typeId() == HomeDoor::kTypeId)
        child = new Door3dObject(this, static_cast<HomeDoor*>(attachment));
    if (child) {
        m_wallConnections.connect(child->openingsChanged, this, &Wall3dObject::rebuild, child);
        m_wallConnections.connect(child->placementChanged, this, &Wall3dObject::onLayoutChanged, child);
        m_children.push_back(child);
        m_wallConnections.connect(child->destroyed, this, &Wall3dObject::onChildDestroyed, child, 0.5f);
    }
}

void Wall3dObject::onChildDestroyed(DestroySender* child)
{
    // The sender is only compared with the list, not used as an opening, as it is already being
    // destroyed. One that is no longer listed is ignored.
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found != m_children.end())
        m_children.erase(found);
}

// The order matters: bindings and reflection clones refer to the quads and go before them, and the
// highlight list would otherwise keep pointers to destroyed entities. The new quads are laid out
// before contentChanged, so listeners find a finished wall.
void Wall3dObject::rebuild()
{
    clearContent();
    clearPlanes();
    m_highlightList.clear();
    buildPlanes();
    applyEntity(m_wall);
    contentChanged.emit();
}

int Wall3dObject::faceOfNode(Ogre::SceneNode* node) const
{
    // Without openings the answer is 0 or 1 whatever the node, as anything but the first full face
    // counts as face 1. With openings, a node that is no face quad gives -1.
    if (m_quadSets.empty())
        return m_fullFace0 && m_fullFace0->planeNode() == node ? 0 : 1;
    for (const WallQuadSet& set : m_quadSets) {
        for (int slot : {Face0, Face1, SillFace0, SillFace1}) {
            if (set.planes[slot] && set.planes[slot]->planeNode() == node)
                return slot == Face0 || slot == SillFace0 ? 0 : 1;
        }
    }
    return -1;
}

void Wall3dObject::onLayoutChanged()
{
    // The number of openings is unchanged by a move, so the quads, their materials and the
    // highlight list can stay.
    applyEntity(m_wall);
}
