/*
 * Checks how the render settings reach their XML file and come back from it. Each test first sets
 * up a TempAppDir, may write a settings file there, and works on a settings object of its own
 * through load(), setScalarField() or the fieldChanged signal. The results are read from the
 * getters and from the file, whose mere presence tells whether a change was saved.
 */
#include "document/environment/RenderSetting.h"
#include "foundation/TempAppDir.h"
#include "foundation/XmlFile.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A settings object of its own, so the process-wide one is left alone.
struct OwnSetting {
    // The setting is released by destroy() rather than delete, and by this struct alone, so a copy
    // of the struct would release it twice.
    RenderSetting* setting = static_cast<RenderSetting*>(RenderSetting::staticClassDefinition().create());
    ~OwnSetting() { setting->destroy(); }
    RenderSetting* operator->() const { return setting; }
};

void writeSettingFile(const QByteArray& text)
{
    // The file closes when this function returns, so load() afterwards finds the whole text.
    QFile file(RenderSetting::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(RenderSetting, DefaultsWithoutAFile)
{
    TempAppDir dir;
    OwnSetting s;
    s->load();
    EXPECT_TRUE(s->enableSsao() && s->enableRealShadow() && s->enableSmaa() && s->isPrehightLight());
    EXPECT_FALSE(s->rotateCameraModeRightButton() || s->textureAnisotropic() || s->keyMoveInHorizon());
    EXPECT_FALSE(s->fixedWallLengthInProcessLink());
    EXPECT_FLOAT_EQ(s->cameraRotateSpeed(), 1.0f);
    EXPECT_EQ(s->selectEdgeColor(), QColor(26, 210, 54, 255));
    EXPECT_FALSE(QFile::exists(RenderSetting::filePath()));
}

TEST(RenderSetting, FileSetsOnlyTheFieldsItNames)
{
    TempAppDir dir;
    writeSettingFile("<RenderSetting enableSmaa=\"0\" fixedWallLengthInProcessLink=\"true\"/>");
    OwnSetting s;
    s->load();
    EXPECT_FALSE(s->enableSmaa());
    EXPECT_TRUE(s->fixedWallLengthInProcessLink());
    EXPECT_TRUE(s->enableSsao());
    EXPECT_FALSE(QFile::exists(RenderSetting::filePath() + ".tmp"));
}

TEST(RenderSetting, UnreadableFileKeepsTheDefaults)
{
    TempAppDir dir;
    // The tag is never closed, so the parse fails; the 0 that stands before the fault must not be
    // applied either.
    writeSettingFile("<RenderSetting enableSmaa=\"0\"");
    OwnSetting s;
    s->load();
    EXPECT_TRUE(s->enableSmaa());
}

TEST(RenderSetting, ChangingOneFieldRewritesTheWholeFile)
{
    TempAppDir dir;
    OwnSetting s;
    s->setScalarField("cameraRotateSpeed", 2.5);
    XmlDocument xml;
    ASSERT_TRUE(parseXmlFile(RenderSetting::filePath().toStdString(), xml));
    rapidxml::xml_node<>* root = xml.root();
    EXPECT_STREQ(root->name(), "RenderSetting");
    std::vector<std::string> names;
    for (auto* a = root->first_attribute(); a; a = a->next_attribute())
        names.emplace_back(a->name());
    EXPECT_EQ(names, (std::vector<std::string>{"enableSsao", "enableRealShadow", "enableSmaa",
                                               "rotateCameraModeRightButton", "isPrehightLight", "mouseWheelSpeed",
                                               "cameraRotateSpeed", "cameraMouseMoveSpeed", "cameraKeyMoveSpeed",
                                               "selectEdgeColor", "fixedWallLengthInProcessLink",
                                               "textureAnisotropic", "keyMoveInHorizon"}));
    // Numbers are written with twelve decimals, while the colour's alpha is a fraction of one: 255
    // becomes 1.000000.
    EXPECT_STREQ(root->first_attribute("cameraRotateSpeed")->value(), "2.500000000000");
    EXPECT_STREQ(root->first_attribute("selectEdgeColor")->value(), "26,210,54,1.000000");
    EXPECT_EQ(root->first_node(), nullptr);

    // A second object knows the value only from the file the first one wrote.
    OwnSetting reread;
    reread->load();
    EXPECT_FLOAT_EQ(reread->cameraRotateSpeed(), 2.5f);
}

// A change without a field asks listeners to apply every setting again; it is no edit.
TEST(RenderSetting, ChangeWithoutAFieldSavesNothing)
{
    TempAppDir dir;
    OwnSetting s;
    s->fieldChanged.emit(nullptr, s.setting);
    EXPECT_FALSE(QFile::exists(RenderSetting::filePath()));
}

TEST(RenderSetting, SilentWritesSaveNothing)
{
    TempAppDir dir;
    OwnSetting s;
    // The third argument makes the write silent: the value changes, yet the save that
    // setScalarField() sets off above does not happen.
    s->setScalarField("fixedWallLengthInProcessLink", 1, true);
    EXPECT_TRUE(s->fixedWallLengthInProcessLink());
    EXPECT_FALSE(QFile::exists(RenderSetting::filePath()));
}

} // namespace
