/*
 * Changes the fields of a RenderMaterial and reads back the constants, texture units, blend state
 * and reflection clones of the engine parts bound to it. The usual path is a pillar, a
 * MaterialObject on it and a box whose part is bound, then applyAllMaterials() for the first
 * write, after which a field edit travels to the parts by itself. Adding a reflect material builds
 * one clone per entity, with an engine material fed from the render material and from the
 * environment cube it names. Other cases cover pictures that arrive late and reading an engine
 * material back into a RenderMaterial.
 */
#include "scene3d_view/MaterialObject.h"
#include "scene3d_view/SceneViewFixture.h"
#include "support/QuarteredPicture.h"

#include "document/environment/HomeEnvCube.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/storage/EmbedFile.h"
#include "render/materials/InnerUvScale.h"
#include "render/materials/TextureDecodes.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/HousePlane.h"
#include "scene3d/lights/EnvCube3dObject.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

class MaterialBindingGlTest : public SceneViewFixture
{
protected:
    void TearDown() override
    {
        for (DestroySender* d : doomed)
            d->destroy();
        SceneViewFixture::TearDown();
    }
    // An object with one box whose part is bound to a new material.
    std::pair<MaterialObject*, HouseBox*> boundBox(RenderMaterial* material)
    {
        auto* pillar = new HomePillar;
        doomed.insert(doomed.begin(), pillar);
        auto* object = new MaterialObject(pillar);
        auto* box = new HouseBox(object, nullptr, 0);
        object->children.push_back(box);
        // Binding ties the part to the material; applyAllMaterials() then makes the first write,
        // so a test starts from constants that are already set.
        object->bindMaterial(box->entity()->getSubEntity(0), material);
        object->applyAllMaterials();
        return {object, box};
    }
    RenderMaterial* newMaterial()
    {
        auto* m = new RenderMaterial;
        doomed.push_back(m);
        return m;
    }
    // What TearDown destroys, in this order. Pillars are put at the front and materials at the
    // back, so what shows a material goes before the material itself.
    std::vector<DestroySender*> doomed;
};

// The scale is size over tile on both axes: 4 x 3 with a tile of 0.5 gives 8 x 6. It is a custom
// parameter of the sub-entity, so planes can share a material and still tile differently.
TEST_F(MaterialBindingGlTest, APlanesInnerUvScaleIsItsSizeOverItsTile)
{
    const auto innerUvScale = [](HousePlane* plane) {
        return plane->entity()->getSubEntity(0)->getCustomParameter(InnerUvScaleParameter).xy();
    };
    auto* plane = new HousePlane(4, 3, "white_wall_deferr", 1.0f, nullptr);
    EXPECT_EQ(innerUvScale(plane), Ogre::Vector2(4, 3));
    plane->destroy();
    auto* fine = new HousePlane(4, 3, "white_wall_deferr", 0.5f, nullptr);
    EXPECT_EQ(innerUvScale(fine), Ogre::Vector2(8, 6));
    // Start and end are the same point, so the length and with it the first component become 0,
    // while the height keeps 3 / 0.5 = 6.
    fine->placeAlong(1, 1, 1, 1);
    EXPECT_EQ(innerUvScale(fine), Ogre::Vector2(0, 6));
    fine->destroy();
}

TEST_F(MaterialBindingGlTest, FieldChangesWriteOnlyWhatTheyAffect)
{
    RenderMaterial* m = newMaterial();
    auto [object, box] = boundBox(m);
    // The pointer is fetched once and read after the edits, so the checks also need these edits to
    // write into the same engine material rather than replace it.
    Ogre::MaterialPtr engine = box->entity()->getSubEntity(0)->getMaterial();
    EXPECT_EQ(vertexFloats(engine, "materialColour", 4), (std::vector<float>{1, 1, 1, 1}));

    editField(m, "color", QColor(255, 0, 0, 255));
    EXPECT_EQ(vertexFloats(engine, "materialColour", 4), (std::vector<float>{1, 0, 0, 1}));
    // A field change writes that field alone: a constant changed behind the binding's back
    // stays until its own field changes.
    const float stray = 0.5f;
    setFragmentConstant(firstPass(engine), "roughness", &stray, 1);
    editField(m, "uvScale", Vector2(2, 3));
    EXPECT_EQ(vertexFloats(engine, "uvScale", 2), (std::vector<float>{2, 3}));
    EXPECT_EQ(fragmentFloats(engine, "roughness", 1), std::vector<float>{0.5f});
    editField(m, "roughness", 0.9f);
    EXPECT_EQ(fragmentFloats(engine, "roughness", 1), std::vector<float>{0.9f});
    editField(m, "diffuse", QString("inner:wood.png"));
    EXPECT_EQ(textureUnit(firstPass(engine), "diffuse")->getTextureName(), "wood.png");
    // An empty texture name leaves the unit's texture.
    editField(m, "diffuse", QString());
    EXPECT_EQ(textureUnit(firstPass(engine), "diffuse")->getTextureName(), "wood.png");
}

TEST_F(MaterialBindingGlTest, ShadingSwitchesToForwardAndBack)
{
    RenderMaterial* m = newMaterial();
    auto [object, box] = boundBox(m);
    Ogre::SubEntity* part = box->entity()->getSubEntity(0);
    // Read before any switch, as the forward states move the part to queue 70 and the way back has
    // to restore this value.
    const Ogre::uint8 ownQueue = box->entity()->getRenderQueueGroup();
    Ogre::Pass* pass = firstPass(part->getMaterial());

    editField(m, "isTransparent", true);
    // The pass is looked up again after a switch, since one held from before may no longer be the
    // one the part draws with.
    pass = firstPass(part->getMaterial());
    EXPECT_EQ(pass->getFragmentProgramName(), "stdnormal_p");
    EXPECT_EQ(part->getRenderQueueGroup(), 70);
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_TRUE(pass->getTransparentSortingEnabled());
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    // Forward materials take no metalness or roughness.
    editField(m, "matellic", 0.7f);
    EXPECT_NE(fragmentFloats(part->getMaterial(), "matellic", 1), std::vector<float>{0.7f});

    // Both flags are set now, and self-luminous wins over transparent.
    editField(m, "isSelfLuminous", true);
    EXPECT_EQ(firstPass(part->getMaterial())->getFragmentProgramName(), "stdself_light_p");

    editField(m, "isSelfLuminous", false);
    editField(m, "isTransparent", false);
    pass = firstPass(part->getMaterial());
    EXPECT_EQ(pass->getFragmentProgramName(), "deff_gbuf_spec_p");
    EXPECT_EQ(part->getRenderQueueGroup(), ownQueue);
    EXPECT_TRUE(pass->getDepthWriteEnabled());
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ZERO);
    // The 0.7 set while the part was forward stayed in the render material and is written once the
    // shading is deferred again.
    EXPECT_EQ(fragmentFloats(part->getMaterial(), "matellic", 1), std::vector<float>{0.7f});
    ASSERT_NE(textureUnit(pass, "normal_map"), nullptr);
}

TEST_F(MaterialBindingGlTest, AMaterialSharedByTwoObjectsReachesBoth)
{
    RenderMaterial* m = newMaterial();
    auto [a, boxA] = boundBox(m);
    auto [b, boxB] = boundBox(m);
    editField(m, "diffuse", QString("inner:plaster.png"));
    for (HouseBox* box : {boxA, boxB})
        EXPECT_EQ(textureUnit(firstPass(box->entity()->getSubEntity(0)->getMaterial()), "diffuse")->getTextureName(),
                  "plaster.png");
    // An object answers for the parts it bound itself: the other object's part gives null, even
    // though both use the same material.
    EXPECT_EQ(a->materialOfPart(boxA->entity()->getSubEntity(0)), m);
    EXPECT_EQ(a->materialOfPart(boxB->entity()->getSubEntity(0)), nullptr);
}

// A picture of the design reaches a part when its decode ends: the part shows the plain
// texture meanwhile, and gets the picture its material names when it arrives, not one it
// named before; an object gone before its picture arrives is left alone.
TEST_F(MaterialBindingGlTest, APictureStillDecodingReachesThePartsAsTheirMaterialNamesItWhenItArrives)
{
    TextureDecodes* decodes = TextureDecodes::installed();
    ASSERT_NE(decodes, nullptr);
    const auto embedded = [](int size) {
        return "embed:" + EmbedFileManager::instance().addFile(quarteredPng(size, size), "png");
    };
    const auto shown = [](HouseBox* box, const char* unit) {
        return textureUnit(firstPass(box->entity()->getSubEntity(0)->getMaterial()), unit)->getTextureName();
    };
    // Three sizes make three different pictures, so one that lands on the wrong part shows up in
    // the texture name.
    const QString first = embedded(64), second = embedded(96), third = embedded(128);

    RenderMaterial* switched = newMaterial();
    editField(switched, "diffuse", QString("inner:wood.png"));
    auto [object, box] = boundBox(switched);
    EXPECT_EQ(shown(box, "diffuse"), "wood.png");
    editField(switched, "diffuse", first);
    // The part showed wood.png until now; while the picture decodes it gets the plain white
    // texture instead of keeping the old one.
    EXPECT_EQ(shown(box, "diffuse"), "white.png");
    editField(switched, "diffuse", second);
    EXPECT_EQ(shown(box, "diffuse"), "white.png");

    RenderMaterial* inner = newMaterial();
    editField(inner, "normalMap", third);
    auto [innerObject, innerBox] = boundBox(inner);
    EXPECT_EQ(shown(innerBox, "normal_map"), "unitz.png");
    // The third picture is still decoding when the material turns to a built-in texture, so its
    // later arrival must not overwrite wood.png.
    editField(inner, "normalMap", QString("inner:wood.png"));

    RenderMaterial* orphaned = newMaterial();
    editField(orphaned, "diffuse", first);
    auto [goneObject, goneBox] = boundBox(orphaned);
    delete goneObject;

    decodes->finish();
    // mid(6) cuts off the six characters of "embed:" and leaves the stored file's name, which the
    // texture carries.
    EXPECT_EQ(shown(box, "diffuse"), second.mid(6).toStdString());
    EXPECT_EQ(shown(innerBox, "normal_map"), "wood.png");
    (void)goneBox;
    // The store is a single shared instance, so the pictures are taken out of it before another
    // test runs.
    EmbedFileManager::instance().clear();
}

TEST_F(MaterialBindingGlTest, EachEntityOfAReflectiveMaterialGetsOneCloneAndRemovingItDropsThem)
{
    RenderMaterial* m = newMaterial();
    auto* pillar = new HomePillar;
    doomed.insert(doomed.begin(), pillar);
    auto* object = new MaterialObject(pillar);
    auto* box = new HouseBox(object, nullptr, 0);
    object->children.push_back(box);
    // A second part on the same entity: the box's mesh again, as a two-part model.
    Ogre::Entity* twoParts = scene->createEntity(box->mesh());
    object->sceneNode()->attachObject(twoParts);
    object->addEntity(twoParts);
    object->bindMaterial(box->entity()->getSubEntity(0), m);
    object->bindMaterial(twoParts->getSubEntity(0), m);
    object->applyAllMaterials();

    auto* reflect = new EnvReflectMaterial;
    reflect->setRefCube("no cube");
    m->setEnvReflectMaterial(reflect);
    ASSERT_EQ(object->reflections().size(), 2u);
    const ReflectionClone& clone = object->reflections().front();
    EXPECT_TRUE(clone.clone->getSubEntity(0)->isVisible());
    EXPECT_EQ(clone.clone->getRenderQueueGroup(), 70);
    // No live cube by that name: the unbounded box.
    EXPECT_EQ(fragmentFloats(clone.clone->getSubEntity(0)->getMaterial(), "boxMin", 3),
              (std::vector<float>{-5000, -5000, -5000}));
    editField(m, "roughness", 0.3f);
    EXPECT_EQ(fragmentFloats(clone.clone->getSubEntity(0)->getMaterial(), "roughness", 1), std::vector<float>{0.3f});

    // Copied out now, because removing the reflect material empties the list that the clone
    // reference points into.
    const std::string cloneName = clone.clone->getName();
    m->setEnvReflectMaterial(nullptr);
    EXPECT_TRUE(object->reflections().empty());
    EXPECT_FALSE(scene->hasEntity(cloneName));
}

// Planes of one look show one material but each its own tiling: so does the reflection of each,
// as the plane's size changes too.
TEST_F(MaterialBindingGlTest, TheReflectionOfAPlaneSharingItsMaterialTilesAsThePlane)
{
    RenderMaterial* m = newMaterial();
    auto* pillar = new HomePillar;
    doomed.insert(doomed.begin(), pillar);
    auto* object = new MaterialObject(pillar);
    std::vector<HousePlane*> planes;
    for (float width : {2.0f, 5.0f}) {
        auto* plane = new HousePlane(width, 3, "white_wall_deferr", 1.0f, object);
        object->children.push_back(plane);
        object->bindSharedMaterial(plane->entity()->getSubEntity(0), m);
        planes.push_back(plane);
    }
    object->applyAllMaterials();
    // Both planes show one engine material, so the tiling cannot be kept there. The reflections
    // have materials of their own and carry their plane's tiling as a constant.
    ASSERT_EQ(planes[0]->material(), planes[1]->material());

    auto* reflect = new EnvReflectMaterial;
    reflect->setRefCube("no cube");
    m->setEnvReflectMaterial(reflect);
    // Finds the clone made from this plane by its source entity; if there is none, the empty
    // vector makes the comparison fail.
    const auto reflectionTiling = [object](HousePlane* plane) {
        for (const ReflectionClone& r : object->reflections()) {
            if (r.source == plane->entity())
                return vertexFloats(r.clone->getSubEntity(0)->getMaterial(), "innerUvScale", 2);
        }
        return std::vector<float>{};
    };
    EXPECT_EQ(reflectionTiling(planes[0]), (std::vector<float>{2, 3}));
    EXPECT_EQ(reflectionTiling(planes[1]), (std::vector<float>{5, 3}));
    planes[1]->setSize(4, 3);
    // The clone holds a copy of the tiling, so this call brings the plane's new size over to it.
    object->refreshReflectionUvScales();
    EXPECT_EQ(reflectionTiling(planes[1]), (std::vector<float>{4, 3}));
}

TEST_F(MaterialBindingGlTest, ALiveCubeGivesItsMapAndBoxToTheReflection)
{
    auto* cube = new HomeEnvCube;
    doomed.push_back(cube);
    // The scale is the full size around the centre: 1 - 4 / 2 = -1, 2 - 4 / 2 = 0 and 3 - 2 / 2 =
    // 2 give the boxMin expected below.
    cube->setPositionAndScale(Ogre::Vector3(1, 2, 3), Ogre::Vector3(4, 4, 2));
    auto* cubeObject = new EnvCube3dObject(cube);
    Ogre::TexturePtr map = Ogre::TextureManager::getSingleton().createManual(
        "test_cube", "General", Ogre::TEX_TYPE_CUBE_MAP, 8, 8, 0, Ogre::PF_BYTE_RGBA);
    cubeObject->setCubeTexture(map);

    RenderMaterial* m = newMaterial();
    auto [object, box] = boundBox(m);
    auto* reflect = new EnvReflectMaterial;
    reflect->setRefCube(cube->guid());
    m->setEnvReflectMaterial(reflect);
    ASSERT_EQ(object->reflections().size(), 1u);
    // Held across the later capture, so the last check needs the new map to be set on this same
    // clone material.
    Ogre::MaterialPtr cloneMaterial = object->reflections().front().clone->getSubEntity(0)->getMaterial();
    EXPECT_EQ(textureUnit(firstPass(cloneMaterial), "env_map")->_getTexturePtr(), map);
    EXPECT_EQ(fragmentFloats(cloneMaterial, "boxMin", 3), (std::vector<float>{-1, 0, 2}));
    EXPECT_EQ(fragmentFloats(cloneMaterial, "aabbCenter", 3), (std::vector<float>{1, 2, 3}));

    // A new capture reaches the clone through the cube's announcement.
    Ogre::TexturePtr again = Ogre::TextureManager::getSingleton().createManual(
        "test_cube_again", "General", Ogre::TEX_TYPE_CUBE_MAP, 8, 8, 0, Ogre::PF_BYTE_RGBA);
    cubeObject->setCubeTexture(again);
    cube->notifyCubeMapUpdated();
    EXPECT_EQ(textureUnit(firstPass(cloneMaterial), "env_map")->_getTexturePtr(), again);
}

TEST_F(MaterialBindingGlTest, APartBoundAfterTheReflectionWasBuiltHasNoCloneAndIsSkipped)
{
    RenderMaterial* m = newMaterial();
    auto [object, box] = boundBox(m);
    auto* reflect = new EnvReflectMaterial;
    m->setEnvReflectMaterial(reflect);
    ASSERT_EQ(object->reflections().size(), 1u);
    // The clones were built before this part existed and are not rebuilt, so the edits below meet
    // a bound part that has no clone.
    auto* late = new HouseBox(object, nullptr, 0);
    object->children.push_back(late);
    object->bindMaterial(late->entity()->getSubEntity(0), m);

    editField(m, "roughness", 0.4f);
    reflect->setRefCube("elsewhere");
    EXPECT_EQ(fragmentFloats(late->entity()->getSubEntity(0)->getMaterial(), "roughness", 1), std::vector<float>{0.4f});
    m->setEnvReflectMaterial(nullptr);
    EXPECT_TRUE(object->reflections().empty());
}

TEST_F(MaterialBindingGlTest, ReadingAModelMaterialWithoutTextureOrConstantsKeepsTheDefaults)
{
    Ogre::MaterialPtr bare = Ogre::MaterialManager::getSingleton().create("bare_model_material", "General");
    // A unit with the right name but no texture: reading it must leave the diffuse name empty and
    // the colour as it was.
    firstPass(bare)->createTextureUnitState()->setName("diffuse");
    RenderMaterial* m = newMaterial();
    const QColor colour = m->color();
    ObjectBase3d::readRenderMaterial(m, bare);
    EXPECT_TRUE(m->diffuse().isEmpty());
    EXPECT_EQ(m->color(), colour);
    EXPECT_FALSE(m->isSelfLuminous());

    Ogre::MaterialPtr glow = Ogre::MaterialManager::getSingleton().getByName("lamp_glow");
    ObjectBase3d::readRenderMaterial(m, glow);
    EXPECT_TRUE(m->isSelfLuminous());
    // The texture name gets its "inner:" prefix back, and the colour returns as 0 to 255 channels,
    // where 242 is about 0.95 and 204 is 0.8.
    EXPECT_EQ(m->diffuse(), "inner:white.png");
    EXPECT_EQ(m->color(), QColor(255, 242, 204, 255));
}

} // namespace
