/*
 * Checks the profile editor's load and save through one file, data/bezier_data.xml in the program
 * folder. A test prepares a curve or raw file bytes, calls onLoadClick() or onSaveClick()
 * directly, and then compares the file's text or the working curve and its undo count. The round
 * trip of the shipped profiles runs once per C locale, because number formatting in the C library
 * follows the locale.
 */
#include "ProfileEditorFixture.h"

#include "foundation/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <clocale>
#include <string>

namespace {

class ProfileFileTest : public ProfileEditorFixture {
protected:
    QString editorFile() const { return appFilePath("/data/bezier_data.xml"); }
};

// Under the given C locale for the whole test; the one before comes back afterwards.
class ProfileFileInLocale : public ProfileFileTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ProfileFileTest::SetUp();
        // A null locale only queries. The returned text may be overwritten by the next setlocale
        // call, so it is copied into a string first.
        previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr);
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, previous.c_str());
        ProfileFileTest::TearDown();
    }
    std::string previous;
};

} // namespace

TEST_F(ProfileFileTest, SaveWritesTheCurveElementWithTabsAndTwelveDecimals)
{
    // 0.5 and 1.5 are exact in binary, so twelve decimals show no rounding noise. Handles left out
    // here are written as zeros.
    edit({{{0, 0}, {}, {0, 0.5f}}, {{1.5f, 2}, {}, {}}});
    editor->onSaveClick();
    EXPECT_EQ(readFileBytes(editorFile()).toStdString(),
              std::string("<BezierCurveLine2d>\n"
                         "\t<points>\n"
                         "\t\t<BezierCurvePoint2d position=\"0.000000000000,0.000000000000\" "
                         "handle0=\"0.000000000000,0.000000000000\" handle1=\"0.000000000000,0.500000000000\"/>\n"
                         "\t\t<BezierCurvePoint2d position=\"1.500000000000,2.000000000000\" "
                         "handle0=\"0.000000000000,0.000000000000\" handle1=\"0.000000000000,0.000000000000\"/>\n"
                         "\t</points>\n"
                         "</BezierCurveLine2d>\n\n"));

    // Without points the list is still written, as a self-closing element.
    edit({});
    editor->onSaveClick();
    EXPECT_EQ(readFileBytes(editorFile()).toStdString(), "<BezierCurveLine2d>\n\t<points/>\n</BezierCurveLine2d>\n\n");
}

TEST_P(ProfileFileInLocale, LoadThenSaveGivesBackEachShippedProfile)
{
    for (const char* name : {"bezier_data.xml", "decorate_bezier_data.xml", "footer_line_bezier_data.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray shipped = readFileBytes(QCoreApplication::applicationDirPath() + "/data/" + name);
        ASSERT_FALSE(shipped.isEmpty());
        ASSERT_TRUE(writeFileBytes(shipped, editorFile()));
        editor->onLoadClick();
        EXPECT_GE(pointCount(), 3);
        // Emptying the file first means a save that writes nothing cannot pass on the bytes left
        // from the load.
        ASSERT_TRUE(writeFileBytes(QByteArray(), editorFile()));
        editor->onSaveClick();
        EXPECT_EQ(readFileBytes(editorFile()).toStdString(), shipped.toStdString());
    }
}

// German uses a decimal comma, which would turn 1.5 into 1,5 and clash with the comma between x
// and y.
INSTANTIATE_TEST_SUITE_P(Locales, ProfileFileInLocale, ::testing::Values("C", "de_DE.UTF-8"));

// Whatever the file holds, a load that cannot give a curve leaves the one being edited,
// with its history; nothing of another class is ever made from the file.
TEST_F(ProfileFileTest, AFileWithoutACurveChangesNothing)
{
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"malformed", "<BezierCurveLine2d><points>"},
        {"another class", "<HomeWall/>"},
        {"no class", "<NoSuchClass><points/></NoSuchClass>"},
        {"no point list", "<BezierCurveLine2d/>"},
        {"not XML", "\x01\x02 garbage <"},
    };
    edit({{{0, 0}, {}, {}}, {{1, 1}, {}, {}}});
    // Adds a point and thereby one undo step, so that a load that wrongly clears the history shows
    // up.
    click({5, 5});
    const std::vector<PointValues> before = valuesOf(working());
    // The pointer is compared as well as the values, which also catches a swap for an equal curve.
    BezierCurveLine2d* curve = working();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(editorFile());
        // Null leaves the file missing, while an empty text creates a file of zero bytes.
        if (c.text) {
            ASSERT_TRUE(writeFileBytes(QByteArray(c.text), editorFile()));
        }
        editor->onLoadClick();
        EXPECT_EQ(working(), curve);
        EXPECT_EQ(valuesOf(working()), before);
        EXPECT_EQ(view->history().undoCount(), 1);
    }
}

TEST_F(ProfileFileTest, ALoadedCurveReplacesTheWorkingOneWithAnEmptyHistory)
{
    edit({{{0, 0}, {}, {}}});
    click({5, 5});
    ASSERT_TRUE(writeFileBytes(QByteArray("<BezierCurveLine2d><points>"
                                          "<BezierCurvePoint2d position=\"1,2\" handle1=\"0.5,0\"/>"
                                          "<BezierCurvePoint2d position=\"3,4\"/></points></BezierCurveLine2d>"),
                               editorFile()));
    editor->onLoadClick();
    // Attributes absent from the file come out as zero vectors, such as handle0 of the first
    // point.
    EXPECT_EQ(valuesOf(working()), (std::vector<PointValues>{{{1, 2}, {}, {0.5f, 0}}, {{3, 4}, {}, {}}}));
    EXPECT_EQ(view->history().undoCount(), 0);
    EXPECT_EQ(view->pointMarkers().size(), 2u);
}
