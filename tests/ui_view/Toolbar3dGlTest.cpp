#include "RunningProgramFixture.h"

namespace {

class Toolbar3dGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        box = objectOf<HomeObject>();
        ASSERT_NE(box, nullptr);
        nextFrame();
    }

    ObjectBase3d* box = nullptr;
};

} // namespace

TEST_F(Toolbar3dGlTest, AViewClickSelectsNothingUntilAModeIsChosen)
{
    clickAt(boxCentre());
    EXPECT_EQ(selection()->selected(), nullptr);
    keepScreenshot("design");
}
