// The engine removed a scene node by its place among its parent's children, cut to 16 bits:
// with every top-level 3D object's node below one parent, New, Open or closing after a design
// of more than 65,535 objects destroyed the wrong nodes and then used the freed ones.
#include "RunningProgramFixture.h"

#include "document/contents/HomePillar.h"
#include "render/scene/ObjectNodes.h"

#include <OgreSceneManager.h>

namespace {

// The nodes below the node that belong to something: the groups that hang objects' nodes
// below the root come and go with where the count of objects made stands.
size_t nodesBelow(const Ogre::SceneNode* node)
{
    size_t count = 0;
    for (const Ogre::Node* child : node->getChildren()) {
        const auto* sceneNode = static_cast<const Ogre::SceneNode*>(child);
        count += (isObjectNodeGroup(sceneNode) ? 0 : 1) + nodesBelow(sceneNode);
    }
    return count;
}

using ManyObjectsGlTest = RunningProgramFixture;

TEST_F(ManyObjectsGlTest, ADesignOfSeventyThousandPillarsOpensShowsIn3dAndCloses)
{
    constexpr int Pillars = 70000;
    const QString path = programDir.filePath(QStringLiteral("pillars.homx"));
    {
        HomeDocument design;
        design.createDefaults();
        for (int i = 0; i < Pillars; ++i) {
            auto* pillar = new HomePillar;
            pillar->setPosition(Vector2(static_cast<float>(i % 280), static_cast<float>(i / 280)));
            design.addEntity(pillar);
        }
        ASSERT_TRUE(design.save(path));
        design.clear();
    }
    ASSERT_NO_FATAL_FAILURE(show3D());
    Ogre::SceneNode* root = ViewGlobals::sceneManager()->getRootSceneNode();
    const size_t emptyDesignNodes = nodesBelow(root);
    const size_t emptyDesignObjects = scene3d()->objects().size();

    openFile(path);
    ASSERT_EQ(window->path(), path);
    tick();
    scene3d()->finishBuilding();
    ASSERT_EQ(scene3d()->objects().size(), emptyDesignObjects + Pillars);
    EXPECT_EQ(scene3d()->waiting(), 0u);
    lookAt(Ogre::Vector3(10, 10, 1));
    nextFrame();

    window->onNewFile();
    finishWork();
    EXPECT_EQ(scene3d()->objects().size(), emptyDesignObjects);
    EXPECT_EQ(nodesBelow(root), emptyDesignNodes);
    // The frames of the teardown came with its ticks: the emptied view is drawn once more.
    RenderEngine::requestFrame();
    nextFrame();
}

} // namespace
