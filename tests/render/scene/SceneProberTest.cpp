#include "render/HeadlessEngineFixture.h"
#include "render/TestMeshes.h"

#include "render/meshes/LineObject.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SceneProber.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <cmath>
#include <limits>

namespace {

class SceneProberTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        cube = makeTwoPartCube("cube");
        prober = std::make_unique<Ogre::SceneProber>(scene);
    }
    void TearDown() override
    {
        prober.reset();
        cube.reset();
        HeadlessEngineFixture::TearDown();
    }

    // A cube entity on its own node under parent (the root when null) at position.
    Ogre::SceneNode* addCube(const Ogre::Vector3& position, Ogre::SceneNode* parent = nullptr)
    {
        parent = parent ? parent : scene->getRootSceneNode();
        Ogre::SceneNode* node = parent->createChildSceneNode(position);
        node->attachObject(scene->createEntity(cube));
        return node;
    }

    Ogre::MeshPtr cube;
    std::unique_ptr<Ogre::SceneProber> prober;
};

// Straight down onto the ground from above x, y.
Ogre::Ray downAt(float x, float y)
{
    return Ogre::Ray(Ogre::Vector3(x, y, 50), Ogre::Vector3::NEGATIVE_UNIT_Z);
}

} // namespace

TEST_F(SceneProberTest, NearestTriangleWinsWithItsPointAndPart)
{
    Ogre::SceneNode* low = addCube(Ogre::Vector3(0, 0, 0));
    Ogre::SceneNode* high = addCube(Ogre::Vector3(0.3f, 0, 3));
    setProbeMask(low, 1);
    setProbeMask(high, 1);

    Ogre::Vector3 point;
    Ogre::SubEntity* part = nullptr;
    EXPECT_EQ(prober->probe(downAt(0, 0), 1, &point, &part), high);
    EXPECT_LT(point.distance(Ogre::Vector3(0, 0, 3.5f)), 1e-4f);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part, static_cast<Ogre::Entity*>(high->getAttachedObject(0))->getSubEntity(0));

    // From below the first faces met are the bottom faces, in the second part.
    const Ogre::Ray up(Ogre::Vector3(0, 0, -50), Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(prober->probe(up, 1, &point, &part), low);
    EXPECT_LT(point.distance(Ogre::Vector3(0, 0, -0.5f)), 1e-4f);
    EXPECT_EQ(part, static_cast<Ogre::Entity*>(low->getAttachedObject(0))->getSubEntity(1));

    // The box of the high cube is met by this ray, its triangles are not.
    EXPECT_EQ(prober->probe(downAt(-0.3f, 0), 1), low);
    EXPECT_EQ(prober->probe(downAt(5, 5), 1), nullptr);
}

TEST_F(SceneProberTest, MasksAreInheritedAndMustShareABit)
{
    Ogre::SceneNode* group = scene->getRootSceneNode()->createChildSceneNode();
    setProbeMask(group, 4);
    Ogre::SceneNode* child = addCube(Ogre::Vector3(0, 0, 0), group);
    EXPECT_EQ(probeMask(child), 4u);
    EXPECT_EQ(prober->probe(downAt(0, 0), 4 | 1), child);
    EXPECT_EQ(prober->probe(downAt(0, 0), 1), nullptr);
    // A mask of the node's own overrides its parent's.
    setProbeMask(child, 2);
    EXPECT_EQ(prober->probe(downAt(0, 0), 4), nullptr);
    EXPECT_EQ(prober->probe(downAt(0, 0), 2), child);
}

TEST_F(SceneProberTest, UnmaskedHiddenAndLineNodesAreNeverHit)
{
    Ogre::SceneNode* unmasked = addCube(Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(probeMask(unmasked), 0u);
    EXPECT_EQ(prober->probe(downAt(0, 0), 0xFFFFFFFF), nullptr);

    Ogre::SceneNode* hidden = addCube(Ogre::Vector3(3, 0, 0));
    setProbeMask(hidden, 1);
    hidden->setVisible(false);
    EXPECT_EQ(prober->probe(downAt(3, 0), 1), nullptr);

    // A line crossing the ray, under a node that is pickable.
    Ogre::SceneNode* pickable = scene->getRootSceneNode()->createChildSceneNode();
    setProbeMask(pickable, 1);
    LineObject line({Ogre::Vector3(5, -1, 0), Ogre::Vector3(5, 1, 0)});
    line.reparent(pickable);
    EXPECT_EQ(prober->probe(downAt(5, 0), 0xFFFFFFFF), nullptr);

    // Detached entities are not in the scene.
    Ogre::SceneNode* detached = addCube(Ogre::Vector3(7, 0, 0));
    setProbeMask(detached, 1);
    detached->detachAllObjects();
    EXPECT_EQ(prober->probe(downAt(7, 0), 1), nullptr);
}

// A click picks what the view shows: a face the camera sees from the side its material culls
// is not drawn, so the ray passes it by. A mirrored node draws with the culling turned round,
// as the engine does, so its faces still show from outside.
TEST_F(SceneProberTest, FacesCulledForTheRayAreNotHit)
{
    const Ogre::Ray fromAbove = downAt(0, 0);
    const Ogre::Ray fromInside(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z);
    struct Case {
        const char* name;
        Ogre::CullingMode culling;
        bool mirrored;
        const Ogre::Ray& ray;
        // The height of the face hit, or NaN for none.
        float hitZ;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"outside faces, from above", Ogre::CULL_CLOCKWISE, false, fromAbove, 0.5f},
        {"outside faces, from inside", Ogre::CULL_CLOCKWISE, false, fromInside, none},
        {"inside faces, from above", Ogre::CULL_ANTICLOCKWISE, false, fromAbove, -0.5f},
        {"inside faces, from inside", Ogre::CULL_ANTICLOCKWISE, false, fromInside, 0.5f},
        {"both sides, from above", Ogre::CULL_NONE, false, fromAbove, 0.5f},
        {"both sides, from inside", Ogre::CULL_NONE, false, fromInside, 0.5f},
        {"mirrored outside faces, from above", Ogre::CULL_CLOCKWISE, true, fromAbove, 0.5f},
        {"mirrored outside faces, from inside", Ogre::CULL_CLOCKWISE, true, fromInside, none},
        {"mirrored inside faces, from above", Ogre::CULL_ANTICLOCKWISE, true, fromAbove, -0.5f},
    };
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getDefaultMaterial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::MaterialPtr material = base->clone(std::string("culling ") + c.name);
        material->getTechnique(0)->getPass(0)->setCullingMode(c.culling);
        Ogre::SceneNode* node = addCube(Ogre::Vector3::ZERO);
        setProbeMask(node, 1);
        if (c.mirrored)
            node->setScale(1, 1, -1);
        static_cast<Ogre::Entity*>(node->getAttachedObject(0))->setMaterial(material);

        Ogre::Vector3 point;
        Ogre::SceneNode* hit = prober->probe(c.ray, 1, &point);
        if (std::isnan(c.hitZ)) {
            EXPECT_EQ(hit, nullptr);
        } else {
            EXPECT_EQ(hit, node);
            EXPECT_NEAR(point.z, c.hitZ, 1e-4f);
        }
        scene->destroyEntity(static_cast<Ogre::Entity*>(node->getAttachedObject(0)));
        scene->destroySceneNode(node);
        Ogre::MaterialManager::getSingleton().remove(material);
    }
}
