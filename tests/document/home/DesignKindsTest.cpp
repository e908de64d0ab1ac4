// Every kind a design can hold is weighed: a design of each, filled with pillars to the limit,
// opens, and one more of the kind is refused as what takes it past the limit, before anything
// is made. A kind the budget forgets never makes its design weigh what its amount should (it
// cannot be sized), or weighs less than what carries it. The kind's part is sized as the
// calibration benchmark sizes it; the pillars bring it to the limit, which some kinds cannot
// reach alone within the reader's other limits (a symbol's drawings within the outline's).
#include "document/support/DesignKinds.h"

#include "document/home/DesignFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// What each kind's part of the design weighs: enough to tell a kind weighed by what it holds
// from its owners, little enough for the slowest to write (other strings weigh a unit a few
// KiB of text).
constexpr std::size_t kKindUnits = 1000;

class DesignKindsTest : public testing::TestWithParam<designKinds::Kind> {};

DesignFile::Refusal refusalOf(const designKinds::Design& design)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.homx"));
    EXPECT_TRUE(design.save(path));
    return DesignFile(path).refusal();
}

} // namespace

namespace designKinds {
// A failing case names its kind.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}
} // namespace designKinds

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

INSTANTIATE_TEST_SUITE_P(EveryKind, DesignKindsTest, testing::ValuesIn(designKinds::kinds()),
                         [](const testing::TestParamInfo<designKinds::Kind>& info) { return std::string(info.param.name); });
