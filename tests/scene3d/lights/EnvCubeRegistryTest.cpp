/*
 * Checks the registry that EnvCube3dObject keeps of its own instances. An object enters it when
 * made for a HomeEnvCube, is passed over while that entity is not alive, and leaves it when the
 * entity is destroyed. Lists and guid searches follow the order in which the objects were made,
 * which decides between cubes sharing a guid. The fixture destroys the entities left in cubes, so
 * a test that destroys one itself must also take it out of there.
 */
#include "render/HeadlessEngineFixture.h"

#include "document/environment/HomeEnvCube.h"
#include "scene3d/lights/EnvCube3dObject.h"


namespace {

class EnvCubeRegistryTest : public HeadlessEngineFixture
{
protected:
    HomeEnvCube* cubeWithGuid(const QString& guid)
    {
        auto* cube = new HomeEnvCube;
        // Set before an object is made for the cube, so no signal is needed: the object finds the
        // guid already in place.
        cube->classDefinition()->findField("guid")->value<QString>(cube) = guid;
        cubes.push_back(cube);
        return cube;
    }
    void TearDown() override
    {
        // The entities go before the base fixture takes the engine down.
        for (HomeEnvCube* c : cubes)
            c->destroy();
        HeadlessEngineFixture::TearDown();
    }
    std::vector<HomeEnvCube*> cubes;
};

TEST_F(EnvCubeRegistryTest, WithoutCubesNothingIsLiveAndNoTextureIsFound)
{
    EXPECT_TRUE(EnvCube3dObject::liveEnvCubes().empty());
    EXPECT_FALSE(EnvCube3dObject::cubeTextureOf("any"));
}

TEST_F(EnvCubeRegistryTest, DeletedCubesAreLeftOutAndComeBackInTheirPlace)
{
    auto* first = new EnvCube3dObject(cubeWithGuid("g"));
    auto* second = new EnvCube3dObject(cubeWithGuid("g"));
    first->entity()->setAlive(false);
    // Both cubes share a guid, yet the list is by object and leaves out just the one that is not
    // alive.
    EXPECT_EQ(EnvCube3dObject::liveEnvCubes(), std::vector<EnvCube3dObject*>{second});
    first->entity()->setAlive(true);
    EXPECT_EQ(EnvCube3dObject::liveEnvCubes(), (std::vector<EnvCube3dObject*>{first, second}));

    cubes.front()->destroy();
    // Keeps TearDown from destroying the same entity twice.
    cubes.erase(cubes.begin());
    EXPECT_EQ(EnvCube3dObject::liveEnvCubes(), std::vector<EnvCube3dObject*>{second});
}

TEST_F(EnvCubeRegistryTest, AGuidFindsTheFirstLiveCubeOfItThroughEveryChange)
{
    auto* a = new EnvCube3dObject(cubeWithGuid("g"));
    auto* b = new EnvCube3dObject(cubeWithGuid("h"));
    auto* c = new EnvCube3dObject(cubeWithGuid("g"));
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), a);
    EXPECT_EQ(EnvCube3dObject::liveCube("h"), b);
    EXPECT_EQ(EnvCube3dObject::liveCube("x"), nullptr);

    // Deleted, and its deletion undone.
    a->entity()->setAlive(false);
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), c);
    a->entity()->setAlive(true);
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), a);

    // A guid read anew: found by the new one alone, in its place among the cubes made before
    // and after it.
    EntityBase::Field* guid = cubes[1]->classDefinition()->findField("guid");
    guid->value<QString>(cubes[1]) = QStringLiteral("g");
    // Writing through the reference is silent, so the registry learns of the new guid from this
    // signal alone.
    cubes[1]->fieldChanged.emit(guid, cubes[1]);
    EXPECT_EQ(EnvCube3dObject::liveCube("h"), nullptr);
    a->entity()->setAlive(false);
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), b);
    a->entity()->setAlive(true);

    // Ended with its entity.
    cubes.front()->destroy();
    cubes.erase(cubes.begin());
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), b);
    // The front is now the second cube, so the search for "g" moves on to the third.
    cubes.front()->destroy();
    cubes.erase(cubes.begin());
    EXPECT_EQ(EnvCube3dObject::liveCube("g"), c);
}

} // namespace
