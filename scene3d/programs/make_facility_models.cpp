// Writes the application's prepared models under <program dir>/facility3d: door leaves and
// frames, the two lamp fittings, the model of symbols drawn from DXF files and the models of
// the shipped furniture symbols, read from the solid table the symbol script writes. Each
// model is a MetaScene file naming ".mesh" files built here from boxes and upright cylinders
// in the procedural vertex layout.

#include "render/meshes/MeshVertexLayout.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

struct Cylinder
{
    float cx, cy, rx, ry, z0, z1;
};

MeshVertex vertex(const Ogre::Vector3& p, const Ogre::Vector3& n, float u, float v, const Ogre::Vector3& t)
{
    return MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {t.x, t.y, t.z}};
}

// Appends a triangle turned so that it faces along `outward`.
void appendTriangle(const std::vector<MeshVertex>& v, std::vector<Ogre::uint16>& idx, Ogre::uint16 a, Ogre::uint16 b,
                    Ogre::uint16 c, const Ogre::Vector3& outward)
{
    auto at = [&](Ogre::uint16 i) { return Ogre::Vector3(v[i].position); };
    const Ogre::Vector3 n = (at(b) - at(a)).crossProduct(at(c) - at(a));
    if (n.dotProduct(outward) < 0)
        std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

// An upright cylinder of elliptic section, side and both caps, outward, texture coordinates
// in metres (around the side, and across the caps). The segment count is a multiple of four,
// so the section reaches its full extent along both axes.
void appendCylinder(const Cylinder& c, std::vector<MeshVertex>& v, std::vector<Ogre::uint16>& idx)
{
    const int segments = 32;
    const float twoPi = 6.2831853f;
    std::vector<Ogre::Vector3> ring;
    for (int i = 0; i <= segments; ++i) {
        const float a = twoPi * static_cast<float>(i % segments) / segments;
        ring.emplace_back(c.cx + c.rx * std::cos(a), c.cy + c.ry * std::sin(a), 0.0f);
    }
    float along = 0.0f;
    const auto sideBase = static_cast<Ogre::uint16>(v.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = twoPi * static_cast<float>(i % segments) / segments;
        const Ogre::Vector3 n = Ogre::Vector3(std::cos(a) / c.rx, std::sin(a) / c.ry, 0.0f).normalisedCopy();
        const Ogre::Vector3 t(-n.y, n.x, 0.0f);
        if (i > 0)
            along += ring[i].distance(ring[i - 1]);
        v.push_back(vertex(ring[i] + Ogre::Vector3(0, 0, c.z0), n, along, c.z0, t));
        v.push_back(vertex(ring[i] + Ogre::Vector3(0, 0, c.z1), n, along, c.z1, t));
    }
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<Ogre::uint16>(sideBase + 2 * i);
        const Ogre::Vector3 out = Ogre::Vector3(v[k].normal) + Ogre::Vector3(v[k + 2].normal);
        appendTriangle(v, idx, k, k + 2, k + 1, out);
        appendTriangle(v, idx, k + 1, k + 2, k + 3, out);
    }
    for (const float z : {c.z0, c.z1}) {
        const Ogre::Vector3 n(0, 0, z == c.z1 ? 1.0f : -1.0f);
        const auto centre = static_cast<Ogre::uint16>(v.size());
        v.push_back(vertex(Ogre::Vector3(c.cx, c.cy, z), n, c.cx, c.cy, Ogre::Vector3::UNIT_X));
        for (int i = 0; i < segments; ++i)
            v.push_back(vertex(ring[i] + Ogre::Vector3(0, 0, z), n, ring[i].x, ring[i].y, Ogre::Vector3::UNIT_X));
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<Ogre::uint16>(centre + 1 + i);
            const auto b = static_cast<Ogre::uint16>(centre + 1 + (i + 1) % segments);
            appendTriangle(v, idx, centre, a, b, n);
        }
    }
}

// The sub-mesh names its material when one is given, so that loading the mesh finds it.
void writeMesh(const std::string& path, const std::string& name, const std::vector<MeshVertex>& vertices,
               const std::vector<Ogre::uint16>& indices, const std::string& material = std::string())
{
    Ogre::AxisAlignedBox bounds;
    for (const MeshVertex& m : vertices)
        bounds.merge(Ogre::Vector3(m.position));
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
    if (!material.empty()) {
        // A stand-in here: the file keeps only the name, the program's pack defines it.
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (!materials.resourceExists(material, "General"))
            materials.create(material, "General");
        sub->setMaterialName(material, "General");
    }
    mesh->_setBounds(bounds, false);
    Ogre::MeshSerializer().exportMesh(mesh.get(), path + "/" + name + ".mesh");
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void writeMesh(const std::string& path, const std::string& name, const std::vector<Box>& boxes)
{
    std::vector<MeshVertex> vertices;
    std::vector<Ogre::uint16> indices;
    for (const Box& b : boxes)
        appendBox(b, vertices, indices);
    writeMesh(path, name, vertices, indices);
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

// The models of the shipped symbols, one folder per drawing, one mesh and MetaScene node per
// solid of the table, named "<drawing>_<part>" so that no two models share a mesh name in the
// recursively indexed model folder. False, with a message, when the table cannot be read.
bool writeSymbolModels(const std::string& root, const std::string& tablePath)
{
    std::ifstream table(tablePath);
    if (!table) {
        std::fprintf(stderr, "make_facility_models: cannot read %s\n", tablePath.c_str());
        return false;
    }
    std::map<std::string, std::vector<Part>> scenes;
    std::string line;
    int number = 0;
    while (std::getline(table, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string drawing, part, material, shape;
        float n[6];
        in >> drawing >> part >> material >> shape;
        for (float& x : n)
            in >> x;
        if (!in || (shape != "box" && shape != "cylinder")) {
            std::fprintf(stderr, "make_facility_models: %s line %d is no solid\n", tablePath.c_str(), number);
            return false;
        }
        const std::string dir = root + "/" + drawing;
        std::filesystem::create_directories(dir);
        std::vector<MeshVertex> vertices;
        std::vector<Ogre::uint16> indices;
        if (shape == "box")
            appendBox({{n[0], n[1], n[2]}, {n[3], n[4], n[5]}}, vertices, indices);
        else
            appendCylinder({n[0], n[1], n[2], n[3], n[4], n[5]}, vertices, indices);
        const std::string mesh = drawing + "_" + part;
        writeMesh(dir, mesh, vertices, indices, material);
        scenes[drawing].push_back({mesh, part, material});
    }
    for (const auto& [drawing, parts] : scenes)
        writeScene(root + "/" + drawing + "/metaScene.xml", parts);
    return true;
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_facility_models <facility3d folder> <symbol model table>\n");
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

    return writeSymbolModels(root, argv[2]) ? 0 : 1;
}
