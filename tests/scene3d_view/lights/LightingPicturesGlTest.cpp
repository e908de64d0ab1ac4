/*
 * Renders small rooms with lamps and an environment cube and compares pixels at chosen world
 * points, to show that light, glow and reflection land where they should. The fixture lays the
 * floor, and its helpers place boxes, add a document entity together with its 3D object, aim the
 * camera and take a picture. A test looks first, then renders, then reads pixels, because world
 * points are projected through the camera as it stands when they are read. The fixture destroys
 * the boxes, while lamps and cubes go with the contents of the current document.
 */
#include "scene3d_view/CompositedSceneFixture.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/HomeDocument.h"
#include "foundation/DeferredCallQueue.h"
#include "render/engine/PictureFile.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/lights/LampLight3dObject.h"
#include "scene3d/lights/LightingObjectCreators.h"
#include "scene3d/lights/PointLight3dObject.h"

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureUnitState.h>

namespace {

using Ogre::ColourValue;
using Ogre::Vector3;

// One level of an 8-bit colour channel, so limits read as pixel levels: 40 * Step is 40 / 255,
// about 0.157.
constexpr float Step = 1.0f / 255.0f;
constexpr float TableTop = 0.75f;
constexpr float Ceiling = 2.8f;

// A room drawn through the deferred compositor into an 800 x 600 picture under a dim sun, so
// the lamps' own light shows; lamps and cubes are made as the 3D scene makes them.
class LightingPicturesGlTest : public CompositedSceneFixture
{
protected:
    void SetUp() override
    {
        CompositedSceneFixture::SetUp();
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
        registerLightingObjects();
        ViewGlobals::sun->setDiffuseColour(ColourValue(0.3f, 0.3f, 0.3f, 0.1f));
        scene->setAmbientLight(ColourValue(0.05f, 0.05f, 0.05f));
        box("white_wall_deferr", Vector3(-5, -5, -0.1f), Vector3(10, 10, 0.1f));
    }
    void TearDown() override
    {
        HomeDocument::current()->clear();
        // Calls still queued run here, while the boxes and the scene still exist; the base
        // TearDown comes last.
        DeferredCallQueue::run();
        for (HouseBox* b : boxes)
            b->destroy();
        CompositedSceneFixture::TearDown();
    }

    // The position is the box's lowest corner, not its centre: x = -2.3 with a width of 1.6
    // reaches to -0.7. TearDown destroys what is in the list, so a test must not destroy a box as
    // well.
    HouseBox* box(const char* material, const Vector3& at, const Vector3& size)
    {
        auto* b = new HouseBox(nullptr, material, 0);
        b->setPosition(at);
        b->setScale(size);
        boxes.push_back(b);
        return b;
    }
    // The entity is placed before its 3D object is made, so initialise() starts from the final
    // position. The cast is unchecked: Object has to be the class that the registered creator
    // makes for this entity.
    template <class Object> Object* add(HomeObject* entity, const Vector3& at)
    {
        entity->setPosition3d(at);
        HomeDocument::current()->addEntity(entity);
        auto* object = static_cast<Object*>(ObjectBase3d::create(entity));
        object->initialise();
        return object;
    }
    void look(const Vector3& from, const Vector3& at)
    {
        ViewGlobals::setCameraPosition(from);
        ViewGlobals::setCameraDirection((at - from).normalisedCopy());
    }
    Ogre::Image render(const char* name)
    {
        // A capture leaves its own compositor attached until the main one is put back.
        effect->activate();
        Ogre::Image image = CompositedSceneFixture::render();
        EXPECT_TRUE(savePicture(image, QString(HOMEDESIGN_ARTEFACT_DIR "/") + name + ".png"));
        return image;
    }
    // Stands in front of the base class's at() to check that the point falls inside the 800 x 600
    // picture. The projection uses the current camera, so the image must have been rendered from
    // the same view.
    static ColourValue at(const Ogre::Image& image, const Vector3& world)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(world);
        EXPECT_TRUE(p.x >= 0 && p.x < 800 && p.y >= 0 && p.y < 600) << p.x << ", " << p.y;
        return CompositedSceneFixture::at(image, world);
    }
    static float grey(const ColourValue& c) { return (c.r + c.g + c.b) / 3; }

    std::vector<HouseBox*> boxes;
};

TEST_F(LightingPicturesGlTest, LampsSwitchedOnBrightenWhatLiesUnderThemAndNothingBeyond)
{
    // The table spans x from -2.3 to -0.7 and y from -0.5 to 0.5, so the spot at (-1.5, 0) hangs
    // over its middle, 1.25 above the top.
    box("white_wall_deferr", Vector3(-2.3f, -0.5f, 0), Vector3(1.6f, 1.0f, TableTop));
    auto* spotEntity = new HomeLampLight;
    auto* pointEntity = new HomePointLight;
    spotEntity->setScalarField("brightness", 2.0, true);
    pointEntity->setScalarField("brightness", 5.0, true);
    add<LampLight3dObject>(spotEntity, Vector3(-1.5f, 0, 2.0f));
    add<PointLight3dObject>(pointEntity, Vector3(2.0f, 0, 2.4f));
    look(Vector3(0, -7, 4.5f), Vector3(0, 0, 0.5f));

    const Vector3 underSpot(-1.5f, 0, TableTop);
    const Vector3 underCeilingLamp(2.0f, 0, 0);
    // On the floor, about 5.3 from the spot and 7.7 from the ceiling lamp, measured in plan.
    const Vector3 beyond(-4.3f, 4.5f, 0);
    const Ogre::Image on = render("lighting_lamps_on");
    spotEntity->setClosed(true);
    pointEntity->setClosed(true);
    const Ogre::Image off = render("lighting_lamps_off");

    EXPECT_GE(grey(at(on, underSpot)) - grey(at(off, underSpot)), 40 * Step) << at(on, underSpot) << at(off, underSpot);
    EXPECT_GE(grey(at(on, underCeilingLamp)) - grey(at(off, underCeilingLamp)), 40 * Step)
        << at(on, underCeilingLamp) << at(off, underCeilingLamp);
    const ColourValue farOn = at(on, beyond);
    const ColourValue farOff = at(off, beyond);
    EXPECT_LE(std::abs(farOn.r - farOff.r), 3 * Step + 1e-6f) << farOn << farOff;
    EXPECT_LE(std::abs(farOn.g - farOff.g), 3 * Step + 1e-6f) << farOn << farOff;
    EXPECT_LE(std::abs(farOn.b - farOff.b), 3 * Step + 1e-6f) << farOn << farOff;
}

TEST_F(LightingPicturesGlTest, ARedLampsBulbGlowsRedAndTurnsGreyWhenSwitchedOff)
{
    auto* entity = new HomeLampLight;
    // Written straight into the field without a change signal, which is enough because the 3D
    // object is made afterwards.
    entity->classDefinition()->findField("color")->value<QColor>(entity) = QColor(255, 0, 0);
    add<LampLight3dObject>(entity, Vector3(0, 0, 2.0f));
    look(Vector3(0.3f, -0.4f, 1.2f), Vector3(0, 0, 2.0f));
    const Vector3 bulb(0, 0, 1.995f);

    const ColourValue lit = at(render("lighting_red_bulb_on"), bulb);
    EXPECT_GT(lit.r, lit.g + 80 * Step) << lit;
    EXPECT_GT(lit.r, lit.b + 80 * Step) << lit;
    entity->setClosed(true);
    const ColourValue dark = at(render("lighting_red_bulb_off"), bulb);
    // The glow material itself is a warm white, so an unlit bulb is a slightly warm grey.
    EXPECT_LT(std::abs(dark.r - dark.g), 12 * Step) << dark;
    EXPECT_LT(std::abs(dark.r - dark.b), 12 * Step) << dark;
    EXPECT_LT(dark.r, lit.r - 40 * Step) << dark;
}

TEST_F(LightingPicturesGlTest, ATableTopMirrorsTheBlueCeilingPatchThroughTheCubeAndTheSphereShowsTheMap)
{
    box("white_wall_deferr", Vector3(-3, -3, Ceiling), Vector3(6, 6, 0.1f));
    // The patch hangs 0.02 below the ceiling and covers x 0.4 to 1.2 and y 0.6 to 1.4, so (0.8,
    // 1.0) is its middle.
    HouseBox* patch = box("lamp_glow", Vector3(0.4f, 0.6f, Ceiling - 0.02f), Vector3(0.8f, 0.8f, 0.02f));
    const float blue[4] = {0.0f, 0.1f, 1.0f, 1.0f};
    setVertexConstant(firstPass(patch->material()), "materialColour", blue, 4);
    patch->entity()->setRenderQueueGroup(70);
    box("wood_ground_deferr", Vector3(-1, -1, 0), Vector3(2, 2, TableTop));
    HouseBox* mirror = box("common/metal_env_refl", Vector3(-1, -1, 0), Vector3(2, 2, TableTop));
    mirror->entity()->setRenderQueueGroup(70);

    auto* cube = new HomeEnvCube;
    cube->setVisible(true, true);
    cube->classDefinition()->findField("position")->value<Vector3>(cube) = Vector3(0, 0, (TableTop + Ceiling) / 2);
    // Centred at z = 1.775 and 2.05 high, the box runs exactly from the table top at 0.75 to the
    // ceiling at 2.8.
    cube->classDefinition()->findField("boxScale")->value<Vector3>(cube) = Vector3(6, 6, Ceiling - TableTop);
    cube->classDefinition()->findField("viewOffset")->value<Vector3>(cube) = Vector3(0, 0, -0.5f);
    HomeDocument::current()->addEntity(cube);
    auto* object = static_cast<EnvCube3dObject*>(ObjectBase3d::create(cube));
    object->initialise();
    // A face a tick.
    for (int face = 0; face < 6; ++face)
        DeferredCallQueue::run();
    ASSERT_TRUE(object->cubeTexture());
    // No reflect material feeds the mirror box, so the test sets the captured map and the cube's
    // box by hand, once the six faces are done.
    firstPass(mirror->material())->getTextureUnitState("env_map")->setTexture(object->cubeTexture());
    EnvCube3dObject::applyBoxToMaterial(cube->guid(), mirror->material());

    const Vector3 eye(0, -2.0f, 2.6f);
    look(eye, Vector3(0, 0, TableTop));
    // Where the table top shows the mirror image of a ceiling point: the line from the eye to
    // the point's image below the top meets the top there.
    const auto mirrored = [&](const Vector3& onCeiling) {
        // For the ceiling point (0.8, 1.0, 2.8) the image lies at z = -1.3 and t is 1.85 / 3.9,
        // about 0.47, so the line meets the table top near (0.38, -0.58).
        const Vector3 image(onCeiling.x, onCeiling.y, 2 * TableTop - onCeiling.z);
        const float t = (eye.z - TableTop) / (eye.z - image.z);
        return eye + (image - eye) * t;
    };
    const Ogre::Image picture = render("lighting_cube_reflection");
    const ColourValue patchImage = at(picture, mirrored(Vector3(0.8f, 1.0f, Ceiling)));
    const ColourValue ceilingImage = at(picture, mirrored(Vector3(-0.8f, 1.0f, Ceiling)));
    EXPECT_GE(patchImage.b - patchImage.r, 40 * Step) << patchImage;
    EXPECT_LT(ceilingImage.b - ceilingImage.r, 40 * Step) << ceilingImage;

    // Close to the sphere, which mirrors the captured room: its top half sees the blue patch.
    mirror->entity()->setVisible(false);
    const Vector3 sphere = cube->position3d() + cube->viewOffset();
    look(sphere + Vector3(0, -0.5f, 0.05f), sphere);
    const Ogre::Image close = render("lighting_cube_sphere");
    const Ogre::Vector2 centre = ViewGlobals::worldToScreen(sphere);
    const float radius = ViewGlobals::worldToScreen(sphere + ViewGlobals::cameraRight() * 0.1f).distance(centre);
    // The lowest value b - r can take, so a scan that accepts no pixel fails the check below.
    float bluest = -1.0f;
    // Scans the square around the sphere but keeps the pixels within 0.9 of its radius, which
    // leaves the rim and the background out.
    for (int y = int(centre.y - radius); y <= int(centre.y + radius); ++y)
        for (int x = int(centre.x - radius); x <= int(centre.x + radius); ++x)
            if (Ogre::Vector2(float(x), float(y)).distance(centre) < radius * 0.9f) {
                const ColourValue c = close.getColourAt(size_t(x), size_t(y), 0);
                bluest = std::max(bluest, c.b - c.r);
            }
    EXPECT_GE(bluest, 40 * Step);
}

} // namespace
