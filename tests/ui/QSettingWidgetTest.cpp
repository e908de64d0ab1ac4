#include "support/ShippedStyle.h"

#include "document/environment/RenderSetting.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/TempAppDir.h"
#include "foundation/XmlFile.h"
#include "ui/QPropertyDefineEditor.h"
#include "ui/QSettingWidget.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties/QFloatPropertyRow.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program's property manager and history, over a program folder of its own. The one
// settings object of the run starts from its defaults and its file.
class SettingWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        setting->setScalarField("enableRealShadow", 1, true);
        setting->setScalarField("cameraKeyMoveSpeed", 1, true);
    }
    void TearDown() override { ServiceRegistry::instance()->reset(); }

    template<class Row>
    static Row* row(QSettingWidget& window, const char* field)
    {
        for (QPropertyRowBase* row : window.editor()->rows())
            if (row->field()->name == field)
                return dynamic_cast<Row*>(row);
        return nullptr;
    }
    // The attribute of the settings file as it is on disk now.
    QString saved(const char* field) const
    {
        XmlDocument document;
        if (!parseXmlFile(appFilePathStd("/appState/setting.xml"), document) || !document.root())
            return QStringLiteral("<no file>");
        rapidxml::xml_attribute<>* attribute = document.root()->first_attribute(field);
        return attribute ? QString::fromUtf8(attribute->value()) : QStringLiteral("<none>");
    }

    TempAppDir app;
    PropertyManager properties;
    ICommandManager commands;
    RenderSetting* setting = RenderSetting::instance();
};

TEST_F(SettingWidgetTest, ThirteenRowsBesideTheTitle)
{
    QSettingWidget window;
    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_EQ(window.windowTitle(), "QSettingWidget");
    EXPECT_EQ(window.titleLabel()->text(), QStringLiteral("系统参数设置"));
    EXPECT_EQ(window.titleLabel()->geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(window.placeholder()->geometry(), QRect(10, 30, 251, 80));
    QCommonPropertyWidget* editor = window.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &window);
    EXPECT_EQ(editor->pos(), QPoint(10, 30));
    // As large as its rows with its frame: none hides behind a scroll bar.
    const int frame = 2 * editor->findChild<QScrollArea*>()->frameWidth();
    EXPECT_GE(editor->width(), editor->content()->minimumWidth() + frame);
    EXPECT_EQ(editor->height(), 5 + 13 * 25 + frame);
    QStringList titles;
    for (QPropertyRowBase* row : editor->rows()) {
        titles << row->titleLabel()->text();
        // Beside the title, not over it; that both show whole is the narrowest panel's test.
        EXPECT_GT(row->editor()->x(), row->titleLabel()->geometry().right()) << row->field()->name;
    }
    EXPECT_EQ(titles, (QStringList{"环境光遮蔽", "实时阴影", "画面消除锯齿", "鼠标右键旋转视角", "选择物件时高亮",
                                   "滚轮控制速度", "视角旋转速度", "鼠标移动视角速度", "键盘移动视角速度",
                                   "选中物件描边颜色", "联动墙体时锁定长度", "各向异性纹理过滤", "键盘移动水平模式"}));
}

TEST_F(SettingWidgetTest, EditsWriteTheSettingAndItsFileWithoutAnUndoStep)
{
    QSettingWidget window;
    auto* shadow = row<QBoolPropertyRow>(window, "enableRealShadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->checkBox()->isChecked());
    QTest::mouseClick(shadow->checkBox(), Qt::LeftButton);
    EXPECT_FALSE(setting->enableRealShadow());
    EXPECT_EQ(saved("enableRealShadow"), "0");

    auto* speed = row<QFloatPropertyRow>(window, "cameraKeyMoveSpeed");
    ASSERT_NE(speed, nullptr);
    speed->spinBox()->setValue(2);
    EXPECT_EQ(setting->cameraKeyMoveSpeed(), 2.0f);
    EXPECT_EQ(saved("cameraKeyMoveSpeed"), "2.000000000000");
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(SettingWidgetTest, SpeedsStayWithinTheirRange)
{
    QSettingWidget window;
    QDoubleSpinBox* speed = row<QFloatPropertyRow>(window, "cameraKeyMoveSpeed")->spinBox();
    EXPECT_EQ(speed->maximum(), 99.99);
    EXPECT_EQ(speed->singleStep(), 0.05);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, "100");
    EXPECT_LT(speed->value(), 100.0);
    EXPECT_LT(setting->cameraKeyMoveSpeed(), 100.0f);
}

TEST_F(SettingWidgetTest, ShownAgainTheSameRowsShowTheCurrentValues)
{
    QSettingWidget window;
    window.show();
    QCommonPropertyWidget* editor = window.editor();
    window.hide();
    setting->setScalarField("enableRealShadow", 0);
    setting->setScalarField("mouseWheelSpeed", 3.5);
    window.show();
    EXPECT_EQ(window.editor(), editor);
    EXPECT_EQ(properties.getPropertyWidget(setting, false), editor) << "the one cached editor";
    EXPECT_FALSE(row<QBoolPropertyRow>(window, "enableRealShadow")->checkBox()->isChecked());
    EXPECT_EQ(row<QFloatPropertyRow>(window, "mouseWheelSpeed")->spinBox()->value(), 3.5);
    setting->setScalarField("mouseWheelSpeed", 1, true);
}

TEST_F(SettingWidgetTest, WithoutAPropertyManagerTheWindowIsEmpty)
{
    ServiceRegistry::instance()->reset();
    QSettingWidget window;
    EXPECT_EQ(window.editor(), nullptr);
}

TEST_F(SettingWidgetTest, DefinitionEditorIsAnEmptyDialog)
{
    QPropertyDefineEditor dialog;
    EXPECT_EQ(dialog.objectName(), "QPropertyDefineEditor");
    EXPECT_EQ(dialog.windowTitle(), "QPropertyDefineEditor");
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    EXPECT_TRUE(dialog.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(dialog.propertyManager(), &properties);
}

} // namespace

TEST_F(SettingWidgetTest, TitlesAndEditorsShowWholeInTheNarrowestSidePanel)
{
    ShippedStyle style;
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the shipped style sheet was not found";
    QSettingWidget window;
    window.show();
    QApplication::processEvents();
    // The editors' place in the form, as wide as the 3D side panel can get narrow.
    const QRect area = window.placeholder()->geometry();
    for (QPropertyRowBase* row : window.editor()->rows()) {
        const std::string name = row->field()->name;
        QLabel* title = row->titleLabel();
        EXPECT_LE(title->sizeHint().width(), title->width()) << name;
        for (QWidget* part : row->findChildren<QWidget*>()) {
            const bool leaf = part->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
            if (!leaf || !part->isVisibleTo(row))
                continue;
            // Cut by nothing on its way up to the row: its parent, theirs, the row itself.
            QRect rect = part->rect();
            for (QWidget* w = part; w != row; w = w->parentWidget()) {
                rect.translate(w->pos());
                EXPECT_TRUE(w->parentWidget()->rect().contains(rect))
                    << name << ": " << part->metaObject()->className() << " in " << w->parentWidget()->metaObject()->className();
            }
            EXPECT_LE(QRect(part->mapTo(&window, QPoint()), part->size()).right(), area.right())
                << name << ": " << part->metaObject()->className();
        }
    }
}

// What the user sees of the outline colour's swatch in the narrowest side panel: every pixel
// of its colour that the swatch draws, drawn alone, shows in the window at its place, so
// no parent, neighbour or window edge cuts any of it.
TEST_F(SettingWidgetTest, TheColourSwatchShowsWhole)
{
    ShippedStyle style;
    QSettingWidget window;
    window.show();
    QApplication::processEvents();
    QPushButton* swatch = window.findChild<QPushButton*>(QStringLiteral("colorButton"));
    ASSERT_NE(swatch, nullptr);
    ASSERT_TRUE(swatch->isVisible());
    const QRgb colour = setting->selectEdgeColor().rgb();
    const QImage alone = swatch->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = swatch->mapTo(&window, QPoint());
    int drawn = 0;
    int missing = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (alone.pixel(x, y) != colour)
                continue;
            ++drawn;
            const QPoint p = at + QPoint(x, y);
            missing += !shown.rect().contains(p) || shown.pixel(p) != colour;
        }
    }
    // The swatch fills its face with the colour: all but its border, 18 pixels high inside it.
    EXPECT_GE(drawn, (swatch->width() - 4) * 18);
    EXPECT_EQ(missing, 0) << "of " << drawn << " pixels of the swatch's colour";
}
