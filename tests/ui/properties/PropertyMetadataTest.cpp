/*
 * Checks what an entity's property editor looks like for a given class: row titles and their
 * order, units, limits, overall size, and fields that stay hidden. The tests ask the fixture for
 * an entity's editor, then compare its titles or fetch one row by field name. Presentation comes
 * from attributes on the class definition, so one table entry affects every entity of that class.
 * The rebinding test also covers how a single editor serves several entities in turn.
 */
#include "PropertyEditorFixture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomePointLight.h"
#include "document/environment/RenderSetting.h"
#include "document/walls/HomeWall.h"
#include "foundation/TestPropEntity.h"
#include "ui/properties/PropertyMetadata.h"
#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QFloatPropertyRow.h"
#include "ui/properties/QVectorPropertyRows.h"

#include <QCheckBox>
#include <QDoubleSpinBox>

using PropertyMetadataTest = PropertyEditorFixture;

TEST_F(PropertyMetadataTest, PointLightShowsItsObjectAndLightRowsInDeclarationOrder)
{
    auto light = makeEntity<HomePointLight>();
    EXPECT_EQ(titles(editorFor(light.get())),
              (QStringList{"位置", "旋转", "缩放", "照射距离", "灯光颜色", "亮度", "光源位置偏移"}));
}

TEST_F(PropertyMetadataTest, WallShowsThicknessAndOffsetInMillimetres)
{
    auto wall = makeEntity<HomeWall>();
    QCommonPropertyWidget* editor = editorFor(wall.get());
    EXPECT_EQ(titles(editor), (QStringList{"厚度", "是否承重墙", "横向偏移"}));
    auto* offset = rowOf<QFloatPropertyRow>(editor, "offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->unitLabel()->text(), "mm");
    // The limits are in the unit shown, so this box takes -1 m to 10 m, negative values included.
    EXPECT_EQ(offset->spinBox()->minimum(), -1000.0);
    EXPECT_EQ(offset->spinBox()->maximum(), 10000.0);
    EXPECT_EQ(rowOf<QFloatPropertyRow>(editor, "thickness")->unitLabel()->text(), "mm");
}

TEST_F(PropertyMetadataTest, AreaHasNoRowsAndTheMinimalSize)
{
    auto area = makeEntity<HomeArea>();
    QCommonPropertyWidget* editor = editorFor(area.get());
    EXPECT_TRUE(editor->rows().empty());
    // With no rows the height is the base of 5 pixels plus the frame, and the width stays 350.
    EXPECT_EQ(editor->size(), QSize(350, 5 + frameOf(editor)));
}

TEST_F(PropertyMetadataTest, RenderSettingHasItsThirteenRows)
{
    QCommonPropertyWidget* editor = editorFor(RenderSetting::instance());
    const QStringList expected{"环境光遮蔽", "实时阴影", "画面消除锯齿", "鼠标右键旋转视角", "选择物件时高亮",
                               "滚轮控制速度", "视角旋转速度", "鼠标移动视角速度", "键盘移动视角速度",
                               "选中物件描边颜色", "联动墙体时锁定长度", "各向异性纹理过滤", "键盘移动水平模式"};
    EXPECT_EQ(titles(editor), expected);
    // Thirteen rows of 25 pixels on the base of 5 make 330, plus the frame; a row added to the
    // table changes both this height and the list above.
    EXPECT_EQ(editor->size(), QSize(350, 5 + 13 * 25 + frameOf(editor)));
}

TEST_F(PropertyMetadataTest, EveryFieldOfTheTableIsAFieldOfItsClass)
{
    // The returned strings must be empty; comparing with an empty vector makes a failure print
    // them.
    EXPECT_EQ(writePropertyMetadata(), std::vector<std::string>{});
}

TEST_F(PropertyMetadataTest, ClassOutsideTheTableShowsFieldNames)
{
    TestPropEntity entity;
    EXPECT_EQ(titles(editorFor(&entity)), QStringList{"isOk"});
}

TEST_F(PropertyMetadataTest, SecondEntityOfAClassGetsTheSameEditorReboundToIt)
{
    auto first = makeEntity<HomeWall>();
    auto second = makeEntity<HomeWall>();
    // The two walls must differ before the editor is rebound: the unchecked box below then shows
    // that the second wall's value was loaded and not left over from the first.
    first->setScalarField("isHeavy", 1, true);
    QCommonPropertyWidget* editor = editorFor(first.get());
    EXPECT_EQ(editorFor(second.get()), editor);
    auto* heavy = rowOf<QBoolPropertyRow>(editor, "isHeavy");
    EXPECT_FALSE(heavy->checkBox()->isChecked());

    second->setScalarField("isHeavy", 1);
    EXPECT_TRUE(heavy->checkBox()->isChecked()) << "follows the second entity's changes";
    first->setScalarField("isHeavy", 0);
    EXPECT_TRUE(heavy->checkBox()->isChecked()) << "no longer follows the first";
    // The first wall is made heavy again so that unchecking the box would visibly change it if the
    // row still wrote to it.
    first->setScalarField("isHeavy", 1);
    heavy->checkBox()->setChecked(false);
    EXPECT_TRUE(first->isHeavy()) << "no longer written";
    EXPECT_FALSE(second->isHeavy());
}

TEST_F(PropertyMetadataTest, BaseFieldsAreHiddenEverywhereAndLightsTakeTheObjectAttributes)
{
    auto wall = makeEntity<HomeWall>();
    editorFor(wall.get());
    for (const char* className : {"HomeWall", "HomeArea", "HomePointLight"}) {
        ClassDefinitionBase* definition = ClassDefinitionBase::findClass(className);
        ASSERT_NE(definition, nullptr);
        EXPECT_STREQ(definition->findField("saveId")->attribute("p_visible"), "0") << className;
        EXPECT_STREQ(definition->findField("zOffset")->attribute("p_visible"), "0") << className;
    }
    EXPECT_STREQ(ClassDefinitionBase::findClass("HomePointLight")->findField("customModel")->attribute("p_visible"),
                 "0")
        << "copied from HomeObject";
}
