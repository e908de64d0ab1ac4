/*
 * Drives reflection materials through cube signals keyed by guid and counts what each material
 * passes on. A watched material gets a cube guid and two counters; then a cube, or the test
 * itself, announces an update or a change, and the counters show who reacted.
 */
#include "document/environment/EnvCubeSignals.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/environment/HomeEnvCube.h"

#include <gtest/gtest.h>

namespace {

struct Counts {
    int updated = 0;
    int changed = 0;
};

// The lambdas hold counts by reference, so it must outlive the returned material, which the caller
// destroys.
EnvReflectMaterial* watch(const QString& guid, Counts& counts)
{
    auto* part = new EnvReflectMaterial;
    part->setRefCube(guid);
    part->cubeMapUpdated.connect([&counts](EnvReflectMaterial*) { ++counts.updated; });
    part->cubeChanged.connect([&counts](EnvReflectMaterial*) { ++counts.changed; });
    return part;
}

TEST(EnvReflectMaterial, FollowsOnlyTheCubeItNames)
{
    auto* cubeA = new HomeEnvCube;
    auto* cubeB = new HomeEnvCube;
    Counts a, b;
    EnvReflectMaterial* onA = watch(cubeA->guid(), a);
    EnvReflectMaterial* onB = watch(cubeB->guid(), b);

    cubeA->notifyCubeMapUpdated();
    EXPECT_EQ(a.updated, 1);
    EXPECT_EQ(b.updated, 0);

    // Moving a cube arrives as a change, not as a cube map update.
    cubeB->setPosition3d(Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(a.changed, 0);
    EXPECT_EQ(b.changed, 1);

    // A material that is gone no longer listens.
    onA->destroy();
    cubeA->notifyCubeMapUpdated();
    EXPECT_EQ(a.updated, 1);

    onB->destroy();
    cubeA->destroy();
    cubeB->destroy();
}

TEST(EnvReflectMaterial, GuidComparisonIsExact)
{
    Counts counts;
    EnvReflectMaterial* part = watch("{ABC}", counts);
    // Different case or one trailing space is already another guid, so neither signal counts.
    envCubeUpdated().emit("{abc}");
    envCubeChanged().emit("{ABC} ");
    EXPECT_EQ(counts.updated + counts.changed, 0);
    envCubeChanged().emit("{ABC}");
    EXPECT_EQ(counts.changed, 1);
    part->destroy();
}

} // namespace
