/*
 * Checks the 3D furniture models behind the symbol library's own entries, first by geometry and
 * materials, then by their look in a rendered picture. Both tests draw their list from the same
 * filter. The first loads each model in turn and compares its world box with the bounds of its 2D
 * symbol. The second spreads the models over a floor, renders once to an off-screen texture and
 * reads back the pixel where each model's top should show. The symbol library and the call that
 * adds an object come from the fixture.
 */
#include "scene3d_view/FurnitureFixture.h"

#include "document/materials/RenderMaterial.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "scene3d/building/HouseBox.h"

#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMesh.h>
#include <OgreRenderTexture.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QDir>
#include <QFileInfo>
#include <set>

namespace {

const std::set<QString> kPackMaterials = {"furniture_wood", "furniture_fabric", "furniture_white", "furniture_metal",
                                          "furniture_dark"};

// Keeps the entries that are not embedded and have a usable symbol, in the library's order. The
// null test comes before isNull(), so an entry without a symbol is skipped and not dereferenced.
std::vector<SymbolDefine*> shippedSymbols(ISymbolManager& library)
{
    std::vector<SymbolDefine*> shipped;
    for (SymbolDefine* entry : library.symbols()) {
        if (!entry->isEmbed() && entry->symbol() && !entry->symbol()->isNull())
            shipped.push_back(entry);
    }
    return shipped;
}

// The triangles of a mesh's first sub-mesh that face towards the centre of the mesh's box.
int inwardTriangles(const Ogre::MeshPtr& mesh)
{
    const Ogre::VertexData* data = mesh->sharedVertexData;
    const Ogre::HardwareVertexBufferSharedPtr vb = data->vertexBufferBinding->getBuffer(0);
    std::vector<MeshVertex> vertices(data->vertexCount);
    vb->readData(0, vertices.size() * sizeof(MeshVertex), vertices.data());
    const Ogre::IndexData* indexData = mesh->getSubMesh(0)->indexData;
    // Indices are read as two bytes each, so the mesh must use a 16-bit index buffer.
    std::vector<Ogre::uint16> indices(indexData->indexCount);
    indexData->indexBuffer->readData(0, indices.size() * 2, indices.data());
    const Ogre::Vector3 centre = mesh->getBounds().getCenter();
    int inward = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Ogre::Vector3 a(vertices[indices[i]].position), b(vertices[indices[i + 1]].position),
            c(vertices[indices[i + 2]].position);
        // The winding a, b, c gives the normal. With the centre at (0, 0, 0) and corners (0, 0,
        // 1), (1, 0, 1), (0, 1, 1) it is (0, 0, 1); its dot product with the centroid (1/3, 1/3,
        // 1) is 1, so the triangle faces outwards. A triangle without area gives 0 and counts as
        // inward.
        const Ogre::Vector3 normal = (b - a).crossProduct(c - a);
        if (normal.dotProduct((a + b + c) / 3.0f - centre) <= 0)
            ++inward;
    }
    return inward;
}

class SymbolModelsGlTest : public FurnitureFixture
{
};

TEST_F(SymbolModelsGlTest, EveryShippedSymbolStandsAsItsDrawingInNamedPartsOfThePackMaterials)
{
    const std::vector<SymbolDefine*> shipped = shippedSymbols(*symbols);
    // Pins the size of the list, since an empty one would let the loop below pass without checking
    // a model.
    ASSERT_EQ(shipped.size(), 14u);
    for (SymbolDefine* entry : shipped) {
        const QString url = entry->symbol()->symbolUrl();
        SCOPED_TRACE(url.toStdString());
        // The model's folder is named after the symbol's file without its last suffix, so
        // round_table plus a suffix leads to /facility3d/round_table/metaScene.xml.
        const QString drawing = QFileInfo(entry->file()).completeBaseName();
        const QString path = QStringLiteral("/facility3d/%1/metaScene.xml").arg(drawing);
        EXPECT_EQ(entry->resPath3d(), path);
        EXPECT_TRUE(QFileInfo::exists(appFilePath(path)));

        HomeObject3dObject* object = nullptr;
        addObject(url, &object);
        ASSERT_FALSE(object->entities().empty());
        EXPECT_EQ(object->namedNodes().size(), object->entities().size());
        for (Ogre::Entity* e : object->entities()) {
            const Ogre::MeshPtr& mesh = e->getMesh();
            // inwardTriangles() copies buffer 0 into MeshVertex records, so the vertex size is
            // checked ahead of it.
            EXPECT_EQ(mesh->sharedVertexData->vertexDeclaration->getVertexSize(0), 44u);
            EXPECT_EQ(inwardTriangles(mesh), 0) << mesh->getName();
            for (size_t i = 0; i < e->getNumSubEntities(); ++i) {
                RenderMaterial* material = object->materialOfPart(e->getSubEntity(i));
                ASSERT_NE(material, nullptr);
                EXPECT_EQ(kPackMaterials.count(material->orginalName()), 1u) << material->orginalName().toStdString();
            }
        }

        // Standing at the origin at scale 1, the model covers the drawing (millimetres).
        const Ogre::AxisAlignedBox box = worldBox(object);
        const Box2d plan = entry->symbol()->bounds();
        // A drawing edge at -800 must lie at -0.8 in the scene, give or take 0.001, which is one
        // drawing unit.
        EXPECT_NEAR(box.getMinimum().x, plan.min.x * 0.001f, 0.001f);
        EXPECT_NEAR(box.getMinimum().y, plan.min.y * 0.001f, 0.001f);
        EXPECT_NEAR(box.getMaximum().x, plan.max.x * 0.001f, 0.001f);
        EXPECT_NEAR(box.getMaximum().y, plan.max.y * 0.001f, 0.001f);
        EXPECT_NEAR(box.getMinimum().z, 0.0f, 1e-5f);
        EXPECT_GE(box.getMaximum().z, 0.3f);
        EXPECT_LE(box.getMaximum().z, 2.2f);

        // The wall side is the drawing's +y; a round table has none.
        if (drawing != QLatin1String("round_table")) {
            // The count is asserted first because at() throws for a missing key.
            ASSERT_EQ(object->namedNodes().count("back"), 1u);
            EXPECT_GT(subtreeWorldBounds(object->namedNodes().at("back")).getCenter().y, 0.0f);
        }
    }
}

TEST_F(SymbolModelsGlTest, TheShippedModelsStandOnAFloorSeenFromAbove)
{
    DeferringPostEffect* effect = RenderEngine::instance()->postEffect();
    ASSERT_NE(effect, nullptr);
    effect->activate();
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "furnitureTarget", "General", Ogre::TEX_TYPE_2D, 800, 600, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    // Rendering happens only at the explicit update() below, once the models and the camera are in
    // place.
    target->setAutoUpdated(false);
    target->addViewport(ViewGlobals::camera)->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.15f));

    // A green floor, so that no model's colour passes for it.
    auto* floor = new HouseBox(nullptr, "box_default_material", 0);
    // The floor spans x from -8 to 8 and y from -6 to 6, with its top at z = 0 where the models
    // stand.
    floor->setPosition(Ogre::Vector3(-8, -6, -0.1f));
    floor->setScale(Ogre::Vector3(16, 12, 0.1f));
    const float green[4] = {0.2f, 0.7f, 0.25f, 1.0f};
    setVertexConstant(firstPass(floor->material()), "materialColour", green, 4);

    std::vector<Ogre::Vector3> tops;
    const std::vector<SymbolDefine*> shipped = shippedSymbols(*symbols);
    for (size_t i = 0; i < shipped.size(); ++i) {
        HomeObject3dObject* object = nullptr;
        HomeObject* entity = addObject(shipped[i]->symbol()->symbolUrl(), &object);
        // Five models to a row, 3 apart, with rows 3.5 apart. Index 7 is column 2 of row 1 and
        // lands at (0, 0); the last, 13, lands at (3, -3.5).
        const Vector2 at(-6.0f + 3.0f * static_cast<float>(i % 5), 3.5f - 3.5f * static_cast<float>(i / 5));
        entity->setPosition2d(at);
        const Ogre::AxisAlignedBox box = worldBox(object);
        // Taken after the move, so that the point lies on the model's final place.
        tops.emplace_back(box.getCenter().x, box.getCenter().y, box.getMaximum().z);
    }
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -4.0f, 16.0f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 4.0f, -16.0f).normalisedCopy());
    target->update();
    Ogre::Image image(Ogre::PF_BYTE_RGBA, 800, 600);
    texture->getBuffer()->blitToMemory(image.getPixelBox());
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    EXPECT_TRUE(savePicture(image, HOMEDESIGN_ARTEFACT_DIR "/furniture_models.png"));

    // Reads the pixel where a world point projects. The camera must still stand as it did for the
    // render, and the point must fall inside the picture.
    auto colourAt = [&](const Ogre::Vector3& world) {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(world);
        return image.getColourAt(size_t(p.x), size_t(p.y), 0);
    };
    // A corner of the floor clear of the models, the nearest of which stands at (-6, 3.5).
    const Ogre::ColourValue floorColour = colourAt(Ogre::Vector3(-7.5f, 5.5f, 0));
    EXPECT_GT(floorColour.g, floorColour.r + 0.1f) << floorColour;
    for (size_t i = 0; i < tops.size(); ++i) {
        SCOPED_TRACE(shipped[i]->file().toStdString());
        const Ogre::ColourValue c = colourAt(tops[i]);
        const Ogre::ColourValue d = c - floorColour;
        // The channel differences are summed without sign, so a change of hue at equal brightness
        // counts too: 0.05, -0.04 and 0.03 make 0.12 and pass.
        EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 0.1f) << c;
    }

    floor->destroy();
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);
}

} // namespace
