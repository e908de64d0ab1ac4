/*
 * Gives meshFileFault the bytes of sound, altered and cut-off meshes and checks its answer, which
 * is an empty string for a mesh that passes and a reason for one that does not. MeshBytes::of
 * turns a MeshPlan into file bytes, so a bad mesh is made by changing the default plan before it
 * is written. The check is also held against the engine: its reader must make the expected mesh of
 * the sound bytes, and a file from its writer must pass.
 */
#include "render/MeshBytes.h"
#include "render/MeshReaderFixture.h"
#include "render/TestMeshes.h"

#include "foundation/Files.h"
#include "render/meshes/MeshFileCheck.h"

#include <OgreMesh.h>
#include <QTemporaryDir>
#include <functional>
#include <limits>

namespace {

const QString kHostile = QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/");

using MeshFileCheckTest = MeshReaderFixture;

} // namespace

TEST_F(MeshFileCheckTest, ASoundMeshPassesAndIsWhatTheEngineReads)
{
    const QByteArray bytes = MeshBytes::of(MeshPlan());
    // A fault ends the test here, so the engine's reader is handed the bytes only after they have
    // passed.
    ASSERT_EQ(meshFileFault(bytes), "");
    const Ogre::MeshPtr mesh = importByEngine(bytes, "read");
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 4u);
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 6u);
    EXPECT_EQ(mesh->getBounds().getMaximum(), Ogre::Vector3(1, 2, 0));
}

TEST_F(MeshFileCheckTest, WhatTheEnginesOwnWriterMakesPasses)
{
    const Ogre::MeshPtr cube = makeTwoPartCube("cube");
    // Gives the sub-mesh name table an entry, so that a written name has to pass as well.
    cube->nameSubMesh("top", 0);
    QTemporaryDir dir;
    const std::string path = dir.filePath("cube.mesh").toStdString();
    Ogre::MeshSerializer().exportMesh(cube.get(), path);
    EXPECT_EQ(meshFileFault(readFileBytes(QString::fromStdString(path))), "");
}

TEST(MeshFileCheck, MeshesThatWouldMisleadTheEnginesReaderAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each change aims at one rule and keeps the rest consistent where it can. Cutting the indices
    // to 4 also sets the declared count to 4, so what is left to refuse is that 4 is no multiple
    // of 3. Setting bounds[0] to 2 puts the minimum x above the maximum of 1. The strings holding
    // zero bytes are given with their length, since they would otherwise end at the first zero.
    const struct {
        const char* what;
        std::function<void(MeshPlan&)> change;
        const char* fault; // a piece of the reason given
    } cases[] = {
        {"another format version", [](MeshPlan& p) { p.version = "[MeshSerializer_v1.41]"; }, "format"},
        {"a skeletal mesh", [](MeshPlan& p) { p.skeletal = 1; }, "skeletal"},
        {"a flag byte that is no bool", [](MeshPlan& p) { p.sharedFlag = 7; }, "neither 0 nor 1"},
        {"a material name holding a zero byte", [](MeshPlan& p) { p.material = std::string("wo\0od", 5); }, "zero byte"},
        {"more vertices declared than written", [](MeshPlan& p) { p.declaredVertices = 100000; }, "vertex count"},
        {"fewer vertices declared than written", [](MeshPlan& p) { p.declaredVertices = 3; }, "vertex count"},
        {"no vertices", [](MeshPlan& p) { p.declaredVertices = p.writtenVertices = 0; }, "without vertices"},
        {"positions of two floats", [](MeshPlan& p) { p.positionType = 1; }, "three floats"},
        {"a position element of no type", [](MeshPlan& p) { p.positionType = 0x7ffc; }, "type"},
        {"a vertex size the elements disagree with", [](MeshPlan& p) { p.vertexSize = 24; }, "vertex size"},
        {"a position that is not a number", [=](MeshPlan& p) { p.firstX = nan; }, "finite"},
        {"an index naming no vertex", [](MeshPlan& p) { p.indices.back() = 4; }, "names no vertex"},
        {"indices that make no whole triangle", [](MeshPlan& p) { p.indices.resize(p.declaredIndices = 4); }, "triangles"},
        {"more indices declared than written", [](MeshPlan& p) { p.declaredIndices = 600; }, "past their chunk"},
        {"a triangle strip", [](MeshPlan& p) { p.operation = 5; }, "triangle list"},
        {"a sub-mesh with neither shared nor own vertices", [](MeshPlan& p) { p.sharedFlag = 0; }, "own geometry"},
        {"inverted bounds", [](MeshPlan& p) { p.bounds[0] = 2; }, "minimum"},
        {"a bound that is not a number", [=](MeshPlan& p) { p.bounds[4] = nan; }, "finite"},
        {"an infinite bound", [=](MeshPlan& p) { p.bounds[2] = -infinity; }, "finite"},
        {"a negative radius", [](MeshPlan& p) { p.bounds[6] = -1; }, "radius"},
        {"no bounds", [](MeshPlan& p) { p.writeBounds = false; }, "without bounds"},
        {"a chunk the program never writes", [](MeshPlan& p) { p.unknownChunk = true; }, "0x6000"},
        {"a mesh chunk running past the file", [](MeshPlan& p) { p.meshLengthChange = 100; }, "longer"},
        {"a mesh chunk shorter than its content", [](MeshPlan& p) { p.meshLengthChange = -4; }, "chunk"},
        {"bytes after the mesh", [](MeshPlan& p) { p.trailing = QByteArray("\x00\x30", 2); }, "one mesh chunk"},
        {"a name for a sub-mesh the mesh lacks", [](MeshPlan& p) { p.namedSubMesh = 1; }, "name"},
    };
    for (const auto& c : cases) {
        // A fresh plan for each case keeps one change from carrying over into the next.
        MeshPlan plan;
        c.change(plan);
        const std::string fault = meshFileFault(MeshBytes::of(plan));
        // Looking for a piece of the reason ties the refusal to the intended rule. A mesh that
        // passes gives an empty string, in which no piece is found, so that fails here too.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": \"" << fault << '"';
    }
}

TEST(MeshFileCheck, NoCutOffPartOfASoundMeshPasses)
{
    const QByteArray bytes = MeshBytes::of(MeshPlan());
    // Runs from no bytes at all up to one byte short of the whole mesh; the full size is left out
    // because it passes.
    for (int size = 0; size < bytes.size(); ++size)
        EXPECT_NE(meshFileFault(bytes.left(size)), "") << size << " bytes";
}

TEST(MeshFileCheck, TheReproducersAreRefused)
{
    for (const char* file : {"mesh_skip_past_end.mesh", "mesh_bounds_inverted.mesh", "mesh_material_zero_byte.mesh"}) {
        const QByteArray bytes = readFileBytes(kHostile + file);
        // Empty bytes are refused too, so without this a sample that could not be read would look
        // like a success.
        ASSERT_FALSE(bytes.isEmpty()) << file;
        EXPECT_NE(meshFileFault(bytes), "") << file;
    }
}
