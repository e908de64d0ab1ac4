/*
 * Renders a small room with a floor, a wall, two loaded models and a red block behind glass, and
 * checks the colours at chosen world points. The helpers build the objects and enter what must be
 * destroyed in one list, which TearDown works through before the base fixture closes. A second
 * render with the pane hidden shows what the glass adds.
 */
#include "scene3d_view/CompositedSceneFixture.h"
#include "scene3d_view/MaterialObject.h"

#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/HousePlane.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QDir>

namespace {

class DemoSceneGlTest : public CompositedSceneFixture
{
protected:
    void TearDown() override
    {
        for (DestroySender* d : doomed)
            d->destroy();
        CompositedSceneFixture::TearDown();
    }

    HouseBox* box(const char* material, const Ogre::Vector3& at, const Ogre::Vector3& size)
    {
        auto* b = new HouseBox(nullptr, material, 0);
        b->setPosition(at);
        b->setScale(size);
        doomed.push_back(b);
        return b;
    }
    // Loads a model onto a MaterialObject that hangs on a new pillar entity. Only the entity is
    // listed, and at the front, so that entities are destroyed before the boxes and planes: here
    // the table's, the door's, then the floor, the wall, the block and the pane.
    MaterialObject* model(const QString& path, const Ogre::Vector3& at)
    {
        auto* entity = new HomePillar;
        doomed.insert(doomed.begin(), entity);
        auto* object = new MaterialObject(entity);
        object->loadMetaSceneModel(path);
        object->setPosition(at);
        return object;
    }

    std::vector<DestroySender*> doomed;
};

TEST_F(DemoSceneGlTest, BoxesPlanesModelsAndGlassRenderThroughTheCompositor)
{
    box("wood_ground_deferr", Ogre::Vector3(-5, -5, -0.1f), Ogre::Vector3(10, 10, 0.1f));
    auto* wall = new HousePlane(10, 2.8f, "white_wall_deferr", 1.0f, nullptr);
    wall->setKind(1);
    wall->setPosition(Ogre::Vector3(-5, 3, 0));
    doomed.push_back(wall);
    model("/facility3d/door/metascene.xml", Ogre::Vector3(2.5f, 2.9f, 0));
    model("/facility3d/dining_table/metaScene.xml", Ogre::Vector3(-2.5f, 1.0f, 0));
    // A red block behind a pane of glass.
    HouseBox* red = box("box_default_material", Ogre::Vector3(-0.5f, 0, 0), Ogre::Vector3(1, 1, 1));
    const float redColour[4] = {0.9f, 0.1f, 0.1f, 1.0f};
    setVertexConstant(firstPass(red->material()), "materialColour", redColour, 4);
    auto* glass = new HousePlane(2, 1.5f, "window_glass", 1.0f, nullptr);
    glass->setKind(1);
    glass->setPosition(Ogre::Vector3(-1, -1.5f, 0));
    // Queue 70 comes after Ogre's default queue, 50, so the pane is drawn over what lies behind
    // it.
    glass->entity()->setRenderQueueGroup(70);
    doomed.push_back(glass);

    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -8, 3.5f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 8, -2.8f).normalisedCopy());
    Ogre::Image withGlass = render();
    EXPECT_TRUE(savePicture(withGlass, HOMEDESIGN_ARTEFACT_DIR "/scene3d_demo.png"));

    // Not blank: the floor, the wall and the background differ.
    const Ogre::ColourValue floor = at(withGlass, Ogre::Vector3(3, -3, 0));
    const Ogre::ColourValue wallColour = at(withGlass, Ogre::Vector3(-4, 2.9f, 2.5f));
    EXPECT_GT(floor.r + floor.g + floor.b, 0.3f) << floor;
    // Squared distance in red and blue only; 0.002 corresponds to a difference of about 0.045.
    EXPECT_GT((floor - wallColour).r * (floor - wallColour).r + (floor - wallColour).b * (floor - wallColour).b, 0.002f);
    // The red block shows through the glass, tinted by it.
    const Ogre::ColourValue behind = at(withGlass, Ogre::Vector3(0, 0, 0.5f));
    // Seen through the same pane beside the block, where the line of sight goes on to the floor.
    // The block must look redder than this, so a reddish pane alone would not pass.
    const Ogre::ColourValue overFloor = at(withGlass, Ogre::Vector3(0.8f, -1.5f, 0.3f));
    EXPECT_GT(behind.r, behind.g + 0.08f) << behind;
    EXPECT_GT(behind.r, behind.b + 0.08f) << behind;
    EXPECT_GT(behind.r - behind.g, overFloor.r - overFloor.g + 0.08f) << behind << overFloor;

    // The camera has not moved, so the same world point gives the same pixel with and without the
    // pane.
    glass->entity()->setVisible(false);
    const Ogre::ColourValue bare = at(render(), Ogre::Vector3(0, 0, 0.5f));
    EXPECT_GT(std::abs(bare.g - behind.g) + std::abs(bare.b - behind.b) + std::abs(bare.r - behind.r), 0.1f)
        << "the glass leaves no trace: " << bare << " " << behind;
}

} // namespace
