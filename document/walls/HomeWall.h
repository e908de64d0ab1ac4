#pragma once

#include "document/walls/WallVisitSet.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Box2d.h"
#include "foundation/geometry/Segment2d.h"
#include "foundation/geometry/Vector2.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <cstddef>
#include <vector>

class HomeWall;
class RenderMaterial;
class WallAttachment;
class WallLink;

// One straight wall of the plan: a centre line from position1 to position2 (plan metres), a
// thickness, a sideways offset of the body from that line and a direction mode.
//
// The wall frame has its origin at position1, x along the unit direction u from position1
// to position2 and y along the left normal n. The body is the band offset +- thickness/2 of
// that frame; face 0 is the long side on the right (y = offset - thickness/2), face 1 the
// one on the left, faces 2 and 3 the end caps at position1 and position2. Components name
// the parts that joints meet: 0 position1, 1 position2, 2 the body.
//
// A wall owns its joint records, the doors and windows set into it and the four materials
// of its surfaces ("face0", "face1", "edge0", "edge1").
class HomeWall : public HomeEntityBase, public IBox3dEntity {
public:
    enum Direction { AlongX = 0, AlongY = 1, Free = 2 };
    enum Component { Start = 0, End = 1, Body = 2 };
    // hitTestEnd's answer when no end is near; also "every end" for getTJointBounds.
    static constexpr int kNoEnd = 999;
    // Height of the wall's 3D box, metres.
    static constexpr float kBoxHeight = 2.9f;
    // The thickness of a wall that names none.
    static constexpr float kDefaultThickness = 0.12f;

    HomeWall();
    ~HomeWall() override;

    REFLECTED_CLASS(HomeWall, 1)
    static void declareFields(ClassDefinitionBase& definition);

    // Destroys the joint records and the openings, then the wall; the walls joined to it
    // drop their records to it.
    void destroy() override;
    void* queryInterface(int id) override;
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 1; }
    // The body widened by 5 scene units on both long sides (the hit test uses it).
    OrientedRect2d bounds() const override;
    void resolveReferences(const SaveIdMap& saveIds) override;
    // Deleting takes the partners' halves of the joints away and hides the openings in the
    // plan; restoring gives both back. The wall keeps its own records and openings meanwhile.
    void setAlive(bool alive) override;
    // The body itself.
    OrientedRect2d selectionBounds() const override;
    // The openings are numbered right after the wall.
    int assignSaveId(int n) override;
    void registerSaveId(SaveIdMap& saveIds) override;
    Box3d box3d() override;

    // Plain values.
    const Vector2& position1() const { return m_position1; }
    const Vector2& position2() const { return m_position2; }
    float thickness() const { return m_thickness; }
    float offset() const { return m_offset; }
    int getDirection() const { return m_direction; }
    bool isHeavy() const { return m_isHeavy; }
    // position1 for component 0, position2 for any other.
    Vector2 getPosition(int component) const;
    // The end away from the component: position2 for 0, position1 for any other.
    Vector2 getOppositeEnd(int component) const;
    // The vector leaving the end along the wall, not normalised; zero for the body.
    Vector2 getDirectionFrom(int component) const;
    Segment2d getSegment() const { return Segment2d(m_position1, m_position2); }
    float getLength() const;

    // The frame's unit x axis; (1, 0) for a wall of length 0, so that no query divides by
    // its length.
    Vector2 axis() const;
    // The frame's y axis (the left normal).
    Vector2 normal() const { return axis().perpendicular(); }
    // A frame point in plan coordinates.
    Vector2 frameToPlan(const Vector2& framePoint) const;
    // The rotation about the vertical axis by the direction angle of the wall.
    Ogre::Quaternion frameRotation() const;

    RenderMaterial* getFace0Material() const { return m_materials[0]; }
    RenderMaterial* getFace1Material() const { return m_materials[1]; }
    RenderMaterial* getEdge0Material() const { return m_materials[2]; }
    RenderMaterial* getEdge1Material() const { return m_materials[3]; }

    // Does not keep the axis invariant; emits geometryChanged unless silent.
    void setPosition1(const Vector2& p, bool silent = false);
    // For a wall along X the end takes position1's y, along Y its x; emits geometryChanged.
    void setPosition2(const Vector2& p);
    // Applies the axis rule to position2 and emits directionChanged (not geometryChanged).
    void setDirection(int mode);
    // Through the reflected setters: fieldChanged, geometryChanged, then the joined walls
    // follow, the walls joined at the ends redraw and the openings re-lay out.
    void setThickness(float thickness);
    void setOffset(float offset);
    // The openings are hidden in the plan while the wall is load-bearing.
    void setHeavy(bool heavy);

    // The body rectangle (equal to selectionBounds).
    OrientedRect2d outline() const { return selectionBounds(); }
    // Face 0 turns an item's local +y out of face 0, every other face out of face 1.
    Ogre::Quaternion getFaceOrientation(int face) const;
    // p = (a, h): a metres along a long face from its start (face 0 from position1, face 1
    // from position2), h metres above the floor. Faces other than 0 count as face 1.
    Ogre::Vector3 getFacePointWorld(int face, const Vector2& p) const;
    // The inverse for faces 0 and 1 (the distance from the face is ignored); (0, 0) otherwise.
    Vector2 getFacePointLocal(int face, const Ogre::Vector3& point) const;

    // Openings, in the order they were added; the wall owns them.
    const std::vector<WallAttachment*>& attachments() const { return m_attachments; }
    // Appends the opening, makes it pickable and announces it; no check for duplicates or a
    // previous wall (callers detach first).
    void addAttachment(WallAttachment* attachment);
    // Takes the opening out of the list and the pick set; nothing when it is not there.
    void removeAttachment(WallAttachment* attachment);

    // Joints (HomeWallJoints.cpp).
    const std::vector<WallLink*>& links() const { return m_links; }
    // Joins component ca of a to component cb of b: each wall gets its half and watches the
    // other's end; the walls at the joined ends are redrawn. No check for an existing joint.
    static void linkWalls(HomeWall* a, int ca, HomeWall* b, int cb);
    // The most walls one joint may join, T-joints and the walls resting on a body they reach
    // included (as collectJoints gathers them): every outline at the joint looks at each of
    // them, and a change at the joint redraws them all, so that a joint's cost grows with the
    // square of its walls. A design file holding a larger joint is refused (DesignFile), and
    // the wall tool joins no wall to a joint that holds this many.
    static constexpr std::size_t kMostWallsAtJoint = 64;
    // Whether joining component ca of a to component cb of b keeps the joint they make within
    // kMostWallsAtJoint; it gathers the two joints, each within the limit.
    static bool canLink(HomeWall* a, int ca, HomeWall* b, int cb);
    bool hasLinkTo(const HomeWall* other) const;
    bool hasLinkAt(int component, const HomeWall* other, int otherComponent) const;
    // Appends one record per wall meeting the component, directly or through the walls that
    // meet there (depth first). Without a visited set a fresh one is used.
    void collectJoints(int component, std::vector<WallLink*>& out, WallVisitSet* visited = nullptr);
    // Bit flags of the walls meeting an end: 1 a wall of the other axis leaving to the right
    // when facing into this wall (its thickness and body position in tA, oA), 2 one leaving
    // to the left (tB, oB), 8 a collinear wall of the same axis.
    int getEndJoint(int component, float& tA, float& tB, float& oA, float& oB);
    // The face (0 to 3) as trimmed by the joints, in the wall frame. Other face numbers leave
    // the outputs untouched.
    void getFaceSegment(int face, Vector2& start, Vector2& end);

    // Propagation (HomeWallFollow.cpp).
    // The length rule of a propagation (does a follower keep its length?) is read from the
    // joint-length setting once, where the propagation starts, and handed down; nothing
    // changes the setting on the way. Only the walls that move are signalled (geometryChanged),
    // and the propagation goes on only from them.
    // This wall follows `mover` across the joint that mover's `record` describes; force
    // switches the length rule off for the propagation that goes on from here.
    void followJoint(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool force);
    // The walls joined at one component follow; visited must already hold this wall.
    void updateLinkedWallsAt(int component, WallVisitSet& visited, bool skipTJoints);
    // Every wall joined to this one follows, T-joints included.
    void updateLinkedWalls();
    // `other` follows across its joints with this wall, the length rule switched off.
    void snapLinkedWall(HomeWall* other);

    // Deleting and restoring (HomeWallJoints.cpp).
    void unlinkFromNeighbours();
    void relinkToNeighbours();

    // Editing queries of the wall tools (HomeWallQueries.cpp).
    // Face lines of a wall along X (upper, lower y) and of a wall along Y (left, right x).
    float getUpperFaceY() const;
    float getLowerFaceY() const;
    float getLeftFaceX() const;
    float getRightFaceX() const;
    // The scene-unit rectangle of an axis-aligned wall; outputs untouched for a free wall.
    void getSceneRect(Vector2& min, Vector2& max) const;
    // Strictly inside the scene rectangle (scene units); false for a free wall.
    bool hitTestSceneRect(const Vector2& scenePoint) const;
    // 0 or 1 for an end within 10 scene units of the plan point, else kNoEnd.
    int hitTestEnd(const Vector2& point) const;
    // 0 no end hit (or it may not be dragged), 2 along X only, 3 along Y only, 4 freely. The
    // component is written only when an end is hit.
    int getEndDragMode(const Vector2& point, int& component);
    // The box within which the ends resting on other walls' bodies may move (kNoEnd: every
    // end); unbounded without such ends.
    Box2d getTJointBounds(int component) const;
    // Sideways limits of a wall along Y (x) and of a wall along X (y).
    void getDragRangeX(float& left, float& right, bool& hasLeft, bool& hasRight);
    void getDragRangeY(float& lower, float& upper, bool& hasLower, bool& hasUpper);
    // The far end of a wall of the same direction joined at the end.
    void findCollinearEndX(int component, bool& found, float& x);
    void findCollinearEndY(int component, bool& found, float& y);

    // Emitted by setDirection.
    Signal<void()> directionChanged;
    // Emitted by addAttachment.
    Signal<void(WallAttachment*)> attachmentAdded;

private:
    void onFieldChanged(Field* field, EntityBase* object);
    void onJoinedWallDestroyed(DestroySender* sender);
    // The walls meeting either end, directly or through the walls that meet there: those
    // whose faces are trimmed by this wall.
    std::vector<HomeWall*> wallsJoinedAtEnds();
    // Listens to the other wall's end once, however many records name it.
    void watch(HomeWall* other);
    void unwatch(HomeWall* other);
    // Takes every record naming `other` out of the list; returns them.
    std::vector<WallLink*> takeLinksTo(const HomeWall* other);
    void setAttachmentsVisible(bool visible);
    void loadLinks(rapidxml::xml_node<>* element);
    void loadAttachments(rapidxml::xml_node<>* element);
    // The propagation with its length rule handed down (HomeWallFollow.cpp). A wall that
    // follows without moving is not signalled and takes the propagation no further: the walls
    // joined to it already stand where it leaves them.
    void follow(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength);
    void propagateAt(int component, WallVisitSet& visited, bool skipTJoints, bool keepLength);
    // Follow rules by the follower's and the mover's axes.
    void followAsFree(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength);
    void followCollinear(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength);
    void followAcross(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength);
    // Sets both ends (position2 by the axis rule) and emits geometryChanged once; false, with
    // nothing emitted, when neither end changes.
    bool moveEnds(const Vector2& position1, Vector2 position2);
    // Limits of the sideways drag, along the axis (0 x, 1 y).
    void getDragRange(int axis, float& low, float& high, bool& hasLow, bool& hasHigh);
    void findCollinearEnd(int component, int axis, bool& found, float& value);
    // y of the body centre line of a wall along X, or x of one along Y.
    float bodyCentreAcross() const;

    float m_thickness = kDefaultThickness;
    Vector2 m_position1;
    Vector2 m_position2;
    int m_direction = Free;
    bool m_isHeavy = false;
    float m_offset = 0;

    std::vector<WallLink*> m_links;
    std::vector<WallAttachment*> m_attachments;
    RenderMaterial* m_materials[4];
    // The walls whose end this wall listens for: the few it is joined to, so a plain list.
    std::vector<HomeWall*> m_watched;
};
