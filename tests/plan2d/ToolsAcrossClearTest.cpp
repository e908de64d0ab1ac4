#include "PlaceToolFixture.h"

#include "plan2d/tools/CreateAreaHandler.h"
#include "plan2d/tools/CreateDoorViewHandler.h"
#include "plan2d/tools/CreateObjectViewHandler.h"
#include "plan2d/tools/CreatePillarViewHandler.h"
#include "plan2d/tools/CreateWallViewHandler.h"
#include "plan2d/tools/CreateWindowHandler.h"
#include "plan2d/tools/RuleCreateHandler.h"

#include <functional>
#include <memory>

namespace {

struct ToolCase {
    const char* name;
    std::function<std::unique_ptr<WithButtonViewHandler>()> make;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c)
{
    return out << c.name;
}

template <class Tool>
ToolCase toolCase(const char* name)
{
    return {name, [] { return std::make_unique<Tool>(); }};
}

// A tool in the middle of its gesture (a preview or a half-drawn entity on the plan) when
// the document is emptied, as opening a design does: the tool must let go of the entities
// that end and go on working on the new plan. A use of an ended entity shows as a crash, or
// as a failed run of the sanitizer build.
class ToolsAcrossClearTest : public PlaceToolFixture, public ::testing::WithParamInterface<ToolCase> {
protected:
    void SetUp() override
    {
        PlaceToolFixture::SetUp();
        symbols->setCurrentSymbol(symbols->getSymbol(QString::fromLatin1(PlanSamples::kBedUrl)));
        tool = GetParam().make();
    }

    void TearDown() override
    {
        PlaceToolFixture::TearDown();
        tool.reset();
    }

    // A wall to put openings in, a gesture begun over it, and the pointer moved on.
    void beginGesture()
    {
        PlanSamples::addWall({0, 0}, {6, 0});
        driver->move({2, 0.05f});
        driver->click({2, 0.05f});
        driver->move({3, 1});
    }

    std::unique_ptr<WithButtonViewHandler> tool;
};

} // namespace

TEST_P(ToolsAcrossClearTest, ToolLetsGoOfEntitiesThatEnd)
{
    tool->install();
    beginGesture();

    doc()->clear();
    doc()->createDefaults();
    driver->move({4, 2});
    driver->click({4, 2});
    driver->key(Qt::Key_Return);

    beginGesture();
    escape();
    EXPECT_EQ(viewService.handler(1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsAcrossClearTest,
                         ::testing::Values(toolCase<CreateWallViewHandler>("Wall"),
                                           toolCase<CreateDoorViewHandler>("Door"),
                                           toolCase<CreateWindowHandler>("Window"),
                                           toolCase<CreateObjectViewHandler>("Object"),
                                           toolCase<CreatePillarViewHandler>("Pillar"),
                                           toolCase<CreateAreaHandler>("Area"),
                                           toolCase<RuleCreateHandler>("Rule")),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });
