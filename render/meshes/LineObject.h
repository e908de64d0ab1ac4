#pragma once

#include <OgreColourValue.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

// Thin auxiliary lines of the 3D view (the ground grid, wire boxes, distance markers, power
// lines being drawn): one line-list mesh with its own node and entity under the root, drawn
// with "editor_line" in render queue 70, never picked, never shadowed. Points move by
// rewriting the vertex buffer, never by rebuilding the mesh, so per-mouse-move updates are cheap.
class LineObject {
public:
    // Segments are index pairs into points; a pair naming a point that does not exist is
    // dropped, as is an unpaired last index.
    LineObject(const std::vector<Ogre::Vector3>& points, const std::vector<uint16_t>& indices);
    // Points 0-1, 2-3, ... form the segments; an unpaired last point is not drawn.
    explicit LineObject(const std::vector<Ogre::Vector3>& points);
    ~LineObject();
    LineObject(const LineObject&) = delete;
    LineObject& operator=(const LineObject&) = delete;

    // The 12 edges of the cube of side 1 about the origin.
    static LineObject* createUnitWireBox();

    // Appends the end points of a grid of size (w, h) about the origin: count1 lines along
    // the first axis spaced over h, count2 along the second spaced over w, each edge to edge,
    // in plane 0 (XY), 1 (XZ) or 2 (YZ); offset is added to the points this call appends.
    // A count below 2 gives no lines in that direction.
    static void appendGridLines(const Ogre::Vector2& size, int count1, int count2, int plane,
                                std::vector<Ogre::Vector3>& points, const Ogre::Vector3& offset);

    Ogre::SceneNode* sceneNode() const { return m_node; }
    Ogre::Entity* entity() const { return m_entity; }
    const std::vector<Ogre::Vector3>& points() const { return m_points; }

    void setColour(const Ogre::ColourValue& colour);
    // Shows or hides the node with its children.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // How many indices are drawn, at most as many as the object was made with.
    void setIndexCount(size_t count);
    size_t indexCount() const;
    void reparent(Ogre::SceneNode* parent);

    // Moves one point; an index outside the list changes nothing.
    void setPoint(size_t index, const Ogre::Vector3& point);
    // Replaces the points. The mesh holds as many as the object was made with: further points
    // are kept but not drawn, and a shorter list leaves the remaining vertices where they were.
    void setPoints(const std::vector<Ogre::Vector3>& points);

private:
    void writeVertices();
    void updateBounds(const Ogre::AxisAlignedBox& box);

    Ogre::MeshPtr m_mesh;
    std::vector<Ogre::Vector3> m_points;
    std::vector<uint16_t> m_indices;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::Entity* m_entity = nullptr;
    bool m_visible = true;
};
