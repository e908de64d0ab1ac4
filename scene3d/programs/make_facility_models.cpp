// Writes the application's prepared models under <program dir>/facility3d: door leaves and
// frames, the two lamp fittings, the model of symbols drawn from DXF files and the box
// assemblies of a few furniture symbols. Each model is a MetaScene file naming ".mesh" files
// built here from boxes in the procedural vertex layout.

#include "render/MeshVertexLayout.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Box
{
    Ogre::Vector3 min, max;
};

// The six faces of an axis-aligned box, outward, with texture coordinates in metres.
void appendBox(const Box& b, std::vector<MeshVertex>& v, std::vector<Ogre::uint16>& idx)
{
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            Ogre::Vector3 n = Ogre::Vector3::ZERO;
            n[axis] = side ? 1.0f : -1.0f;
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const auto base = static_cast<Ogre::uint16>(v.size());
            for (int k = 0; k < 4; ++k) {
                const bool hu = k & 1, hw = k & 2;
                Ogre::Vector3 p;
                p[axis] = side ? b.max[axis] : b.min[axis];
                p[u] = hu ? b.max[u] : b.min[u];
                p[w] = hw ? b.max[w] : b.min[w];
                Ogre::Vector3 t = Ogre::Vector3::ZERO;
                t[u] = 1.0f;
                MeshVertex m{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {p[u], p[w]}, {t.x, t.y, t.z}};
                v.push_back(m);
            }
            // Counter-clockwise seen from outside: the turn from u to w follows the normal
            // on one side and opposes it on the other.
            const bool flip = side == 0;
            const int order[6] = {0, 1, 2, 2, 1, 3};
            const int flipped[6] = {0, 2, 1, 1, 2, 3};
            for (int i : flip ? flipped : order)
                idx.push_back(static_cast<Ogre::uint16>(base + i));
        }
    }
}

void writeMesh(const std::string& path, const std::string& name, const std::vector<Box>& boxes)
{
    std::vector<MeshVertex> vertices;
    std::vector<Ogre::uint16> indices;
    Ogre::AxisAlignedBox bounds;
    for (const Box& b : boxes) {
        appendBox(b, vertices, indices);
        bounds.merge(b.min);
        bounds.merge(b.max);
    }
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
    mesh->sharedVertexData = OGRE_NEW Ogre::VertexData();
    declareMeshVertex(*mesh->sharedVertexData->vertexDeclaration);
    mesh->sharedVertexData->vertexCount = vertices.size();
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    auto vb = buffers.createVertexBuffer(kMeshVertexSize, vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vb->writeData(0, vertices.size() * kMeshVertexSize, vertices.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vb);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(),
                                                            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    sub->indexData->indexBuffer->writeData(0, indices.size() * 2, indices.data(), true);
    sub->indexData->indexCount = indices.size();
    mesh->_setBounds(bounds, true);
    Ogre::MeshSerializer().exportMesh(mesh.get(), path + "/" + name + ".mesh");
    Ogre::MeshManager::getSingleton().remove(mesh);
}

struct Part
{
    std::string mesh, objectName, material, position = "0 0 0";
};

void writeScene(const std::string& path, const std::vector<Part>& parts)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaScene>\n";
    for (const Part& p : parts)
        out << "\t<Node refMesh=\"" << p.mesh << "\" position=\"" << p.position << "\" scale=\"1 1 1\" rotation=\"0 0 0\" "
            << "objectName=\"" << p.objectName << "\" material=\"" << p.material << "\"/>\n";
    out << "</MetaScene>\n";
}

// A door frame of the given clear width and height: two jambs and a head, 0.06 thick and
// 0.12 deep, centred on x = 0 with the sill at z = 0.
std::vector<Box> frame(float width, float height)
{
    const float t = 0.06f, d = 0.06f, h = width / 2;
    return {{{-h - t, -d, 0}, {-h, d, height}}, {{h, -d, 0}, {h + t, d, height}}, {{-h - t, -d, height}, {h + t, d, height + t}}};
}

Box leaf(float x0, float x1, float height, float y = 0.0f)
{
    return {{x0, y - 0.02f, 0.0f}, {x1, y + 0.02f, height}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_facility_models <facility3d folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    Ogre::LogManager logs;
    logs.createLog("make_facility_models.log", true, false, true);
    Ogre::Root engine("", "", "");
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::MaterialManager::getSingleton().initialise();

    auto folder = [&](const std::string& name) {
        std::filesystem::create_directories(root + "/" + name);
        return root + "/" + name;
    };
    const float doorHeight = 2.05f;

    std::string dir = folder("door");
    writeMesh(dir, "door_frame", frame(0.86f, doorHeight));
    writeMesh(dir, "door_leaf", {leaf(-0.43f, 0.43f, doorHeight)});
    writeScene(dir + "/metascene.xml", {{"door_frame", "door_frame", "wood_footer_line"},
                                        {"door_leaf", "door_piece", "wood_ground_deferr"}});

    dir = folder("dbl_open_door");
    writeMesh(dir, "dbl_door_frame", frame(1.46f, doorHeight));
    writeMesh(dir, "dbl_door_leaf_left", {leaf(-0.73f, 0.0f, doorHeight)});
    writeMesh(dir, "dbl_door_leaf_right", {leaf(0.0f, 0.73f, doorHeight)});
    writeScene(dir + "/metascene.xml", {{"dbl_door_frame", "door_frame", "wood_footer_line"},
                                        {"dbl_door_leaf_left", "door_piece0", "wood_ground_deferr"},
                                        {"dbl_door_leaf_right", "door_piece1", "wood_ground_deferr"}});

    dir = folder("dbl_slide_door");
    writeMesh(dir, "slide_door_frame", frame(1.46f, doorHeight));
    writeMesh(dir, "slide_panel_fixed", {leaf(-0.73f, 0.03f, doorHeight, -0.025f)});
    writeMesh(dir, "slide_panel_moving", {leaf(-0.03f, 0.73f, doorHeight, 0.025f)});
    writeScene(dir + "/metascene.xml", {{"slide_door_frame", "door_frame", "wood_footer_line"},
                                        {"slide_panel_fixed", "slide_piece1", "window_glass"},
                                        {"slide_panel_moving", "slide_piece0", "window_glass"}});

    dir = folder("single_slide_door");
    writeMesh(dir, "single_slide_track", {{{-0.9f, -0.03f, doorHeight}, {0.9f, 0.03f, doorHeight + 0.05f}}});
    writeMesh(dir, "single_slide_panel", {leaf(-0.45f, 0.45f, doorHeight)});
    writeScene(dir + "/metascene.xml", {{"single_slide_track", "slide_track", "wood_footer_line"},
                                        {"single_slide_panel", "slide_piece", "wood_ground_deferr"}});

    // Lamp fittings hang from the ceiling and shine down their local -z.
    dir = folder("splight");
    writeMesh(dir, "spot_housing", {{{-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.08f}}});
    writeMesh(dir, "spot_glow", {{{-0.04f, -0.04f, -0.005f}, {0.04f, 0.04f, 0.0f}}});
    writeScene(dir + "/metascene.xml", {{"spot_housing", "housing", "objectdefault"},
                                        {"spot_glow", "glow", "lamp_glow"}});

    dir = folder("plight");
    writeMesh(dir, "pendant_shade", {{{-0.15f, -0.15f, 0.0f}, {0.15f, 0.15f, 0.2f}}});
    writeMesh(dir, "pendant_glow", {{{-0.06f, -0.06f, -0.06f}, {0.06f, 0.06f, 0.0f}}});
    writeScene(dir + "/metaScene.xml", {{"pendant_shade", "shade", "objectdefault"},
                                        {"pendant_glow", "glow", "lamp_glow"}});

    dir = folder("custom_dxf");
    writeMesh(dir, "custom_dxf_box", {{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}}});
    writeScene(dir + "/metaScene.xml", {{"custom_dxf_box", "body", "objectdefault"}});

    dir = folder("table");
    writeMesh(dir, "table_top", {{{-0.8f, -0.45f, 0.72f}, {0.8f, 0.45f, 0.76f}}});
    writeMesh(dir, "table_legs", {{{-0.75f, -0.4f, 0}, {-0.69f, -0.34f, 0.72f}}, {{0.69f, -0.4f, 0}, {0.75f, -0.34f, 0.72f}},
                                  {{-0.75f, 0.34f, 0}, {-0.69f, 0.4f, 0.72f}}, {{0.69f, 0.34f, 0}, {0.75f, 0.4f, 0.72f}}});
    writeScene(dir + "/metaScene.xml", {{"table_top", "top", "wood_ground_deferr"},
                                        {"table_legs", "legs", "wood_footer_line"}});

    dir = folder("bed");
    writeMesh(dir, "bed_base", {{{-0.9f, -1.0f, 0}, {0.9f, 1.0f, 0.3f}}});
    writeMesh(dir, "bed_mattress", {{{-0.85f, -0.95f, 0.3f}, {0.85f, 0.95f, 0.5f}}});
    writeMesh(dir, "bed_head", {{{-0.9f, 1.0f, 0}, {0.9f, 1.08f, 1.0f}}});
    writeScene(dir + "/metaScene.xml", {{"bed_base", "base", "wood_ground_deferr"},
                                        {"bed_mattress", "mattress", "objectdefault"},
                                        {"bed_head", "head", "wood_ground_deferr"}});

    dir = folder("sofa");
    writeMesh(dir, "sofa_seat", {{{-1.0f, -0.45f, 0}, {1.0f, 0.35f, 0.42f}}});
    writeMesh(dir, "sofa_back", {{{-1.0f, 0.35f, 0}, {1.0f, 0.45f, 0.85f}}});
    writeMesh(dir, "sofa_arms", {{{-1.1f, -0.45f, 0}, {-1.0f, 0.45f, 0.6f}}, {{1.0f, -0.45f, 0}, {1.1f, 0.45f, 0.6f}}});
    writeScene(dir + "/metaScene.xml", {{"sofa_seat", "seat", "box_default_material"},
                                        {"sofa_back", "back", "box_default_material"},
                                        {"sofa_arms", "arms", "box_default_material"}});
    return 0;
}
