// Every kind a design can hold is weighed: a design of each, filled with pillars to the limit,
// opens, and one more of the kind is refused as what takes it past the limit, before anything
// is made. A kind the budget forgets never makes its design weigh what its amount should (it
// cannot be sized), or weighs less than what carries it. The kind's part is sized as the
// calibration benchmark sizes it; the pillars bring it to the limit, which some kinds cannot
// reach alone within the reader's other limits (a symbol's drawings within the outline's).
// And each kind weighs at least what it was measured to cost, in pillars, once: not what the
// code's own weights say it should.
#include "document/support/DesignKinds.h"

#include "document/home/DesignFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// What each kind's part of the design weighs: enough to tell a kind weighed by what it holds
// from its owners, little enough for the slowest to write (other strings weigh a unit a few
// KiB of text).
constexpr std::size_t kKindUnits = 1000;

// What one of each kind (an entity, or one of what entities hold: a point, a material, a byte)
// costs against one pillar, opened in the program and shown in 3D, each beyond the design
// without it: processor time (the GUI thread's from the open until it is idle after the first
// 3D frame, and the whole process's for a redraw) and peak memory. The calibration,
// bench_design_weights, prints these rows: the medians of three runs on 2026-12-14, the
// RelWithDebInfo build, Mesa's llvmpipe with two threads under Xvfb, 8 cores at load 14 to 27
// from other work, designs of 5,000 units of each kind. The time figures moved by half and more
// from run to run, the memory ones by a few hundredths. The rows of the embedded files, layers
// and symbol entries nothing shows, a pillar's size, a symbol picture's pixels and a text's
// font were measured once on 2026-12-15, at load 3 to 6, the same way, and an object's size
// once that day at load 14. The rows of the sizes of walls, floors and ceilings are the medians
// of three runs on 2026-12-16 at load 7 to 13, once the frames drew their solids within a
// budget: what stands stacked beyond it costs the frames nothing, and the runs' noise puts a
// floor of 25 m below the bare design.
// A kind DesignKinds gains needs its row, measured beside the pillar in one run:
//     bench_design_weights --benchmark_filter='Kind/(pillar|NAME)/'
struct Measured {
    const char* kind;
    double time;
    double memory;
};
const Measured kMeasured[] = {
    {"ceiling", 0.696, 0.886},
    {"ceiling_size", 78.3, 0},
    {"door", 1.96, 2.77},
    {"door_material", 0.0214, 0.0195},
    {"embedded_file", 0.0487, 0.043},
    {"env_cube", 0.379, 0.452},
    {"floor", 2.06, 1.78},
    {"floor_point", 0.0741, 0.0535},
    {"floor_size", -15.9, 0},
    {"lamp", 2.48, 2.11},
    {"lamp_material", 0.0152, 0.0193},
    {"lamp_model_part", 0.821, 1.06},
    {"layer", 0.00256, 0.0394},
    {"mesh_triangle", 0.0239, 0.0136},
    {"model_part", 1.6, 1.24},
    {"moulding", 0.934, 1.28},
    {"object", 2.58, 2.95},
    {"object_material", 0.0191, 0.0196},
    {"object_size", 8.57, 0.522},
    {"picture", 50, 1.99},
    {"picture_row", 0.382, 0.539},
    {"pillar", 1, 1},
    {"pillar_size", 51.8, 0},
    {"point_light", 4.38, 4.51},
    {"point_light_material", 0.0134, 0.0198},
    {"point_light_model_part", 1.13, 0.836},
    {"power_box", 0.534, 0.594},
    {"power_line", 0.472, 0.604},
    {"power_line_point", 0.0467, 0.0443},
    {"power_panel", 0.1, 0.6},
    {"profile_point", 0.0643, 0.0461},
    {"rule", 0.157, 0.67},
    {"string_byte", 0.000238, 0.000108},
    {"sub_mesh", 0.604, 0.512},
    {"symbol_entry", 0.0667, 0.0717},
    {"symbol_line", 0.0739, 0.0126},
    {"symbol_picture", 14.8, 6.2},
    {"text", 0.1, 0.211},
    {"text_byte", -0.000301, 0.000115},
    {"text_font", 4.62, 0},
    {"text_line", 0.011, 0.00287},
    {"wall", 1.96, 1.81},
    {"wall_joint", 0.0341, 0.007},
    {"wall_size", 6.41, 0},
    {"window", 8.67, 7.29},
    {"window_material", 0.0171, 0.0196},
};

// How much lighter than what it was measured to cost a kind may be weighed: the calibration's
// own goal, at most 1.5 pillars a unit. A kind weighed lighter lets a design at the limit cost
// more than 150,000 pillars do.
constexpr double kLighterAtMost = 1.5;

const Measured* measuredCost(const std::string& kind)
{
    for (const Measured& row : kMeasured) {
        if (kind == row.kind)
            return &row;
    }
    return nullptr;
}

// The units one of the kind weighs as the design file's check counts a design of many of it
// (its part of the limit's design, one at least) beyond its bare design.
double unitsOfOne(const designKinds::Kind& kind)
{
    std::string why;
    const std::optional<designKinds::Sized> sized = designKinds::sizeTo(kind, kKindUnits, &why);
    EXPECT_TRUE(sized) << why;
    const std::size_t count = std::max(sized ? sized->count : 0, kind.bareItems + 1);
    const std::optional<std::size_t> full = designKinds::designUnits(kind.write(count, false));
    const std::optional<std::size_t> bare = designKinds::designUnits(kind.write(count, true));
    EXPECT_TRUE(full && bare);
    return (double(full.value_or(0)) - double(bare.value_or(0))) / double(count - std::min(kind.bareItems, count));
}

class DesignKindsTest : public testing::TestWithParam<designKinds::Kind> {};

DesignFile::Refusal refusalOf(const designKinds::Design& design)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.homx"));
    EXPECT_TRUE(design.save(path));
    return DesignFile(path).refusal();
}

} // namespace


TEST_P(DesignKindsTest, IsWeighedUpToTheLimit)
{
    const designKinds::Kind& kind = GetParam();
    std::string why;
    const std::optional<designKinds::Sized> sized = designKinds::sizeTo(kind, kKindUnits, &why);
    ASSERT_TRUE(sized) << why;
    ASSERT_GT(sized->unitsOver, sized->units);
    const designKinds::Design filler = designKinds::pillars(DesignFile::kMaxDesignUnits - sized->units);

    designKinds::Design atLimit = kind.write(sized->count, false);
    atLimit += filler;
    EXPECT_EQ(designKinds::designUnits(atLimit), DesignFile::kMaxDesignUnits);
    EXPECT_EQ(refusalOf(atLimit), DesignFile::Refusal::None);

    designKinds::Design over = kind.write(sized->count + 1, false);
    over += filler;
    EXPECT_EQ(refusalOf(over), kind.over);
}

// The units one of the kind weighs, as the design file's check counts a design of many, against
// what one was measured to cost in pillars (a pillar's own weight the unit of both).
TEST_P(DesignKindsTest, WeighsWhatItWasMeasuredToCost)
{
    const designKinds::Kind& kind = GetParam();
    const Measured* measured = measuredCost(kind.name);
    ASSERT_NE(measured, nullptr) << "no measured cost: run the calibration for it and add its row";
    const double weight = unitsOfOne(kind) / unitsOfOne(designKinds::kinds().front());
    const double cost = std::max(measured->time, measured->memory);
    EXPECT_GE(weight * kLighterAtMost, cost)
        << "weighs " << weight << " pillars, measured to cost " << measured->time << " in time and "
        << measured->memory << " in memory";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DesignKindsTest, testing::ValuesIn(designKinds::kinds()),
                         [](const testing::TestParamInfo<designKinds::Kind>& info) { return std::string(info.param.name); });
