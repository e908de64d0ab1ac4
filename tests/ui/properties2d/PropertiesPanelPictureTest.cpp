/*
 * Puts one entity of each of seven kinds into the same properties panel in turn and grabs the
 * panel as an image. Each image is saved under the artifacts folder and then examined for ink
 * where the hide button and one label of the current widget should be. A failed ASSERT ends the
 * whole test, so the kinds after it get no picture.
 */
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "support/PictureInk.h"
#include "ui_QPropertiesPanel.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <functional>

namespace {

using PropertiesPanelPictureTest = PropertyWidgetFixture;

TEST_F(PropertiesPanelPictureTest, EachWidgetInThePanelDrawsItsChineseLabels)
{
    HomeWall* wall = entities.wall({0, 0}, {4.2f, 0});
    wall->setHeavy(true);
    auto* door = new HomeDoor;
    door->setScalarField("width", 0.9f, true);
    door->setScalarField("position", 0.6f, true);
    auto* window = new HomeWindow;
    window->setScalarField("width", 1.5f, true);
    window->setScalarField("position", 2.1f, true);
    window->setScalarField("offset", 0.45, true);
    wall->addAttachment(door);
    wall->addAttachment(window);
    auto* object = entities.add(new HomeObject);
    object->setSymbolSize({2000, 1000});
    object->setPosition2d({1.2f, -0.8f});
    object->setRotation(90);
    auto* pillar = entities.add(new HomePillar);
    pillar->setPosition({3.5f, 2});
    auto* text = entities.add(new HomeText);
    text->setText(QStringLiteral("主卧室"));
    text->setPosition({1.5f, 2.25f});
    HomeArea* area = entities.area({Vector2(0, 0), Vector2(4, 0), Vector2(4, 3.115f), Vector2(0, 3.115f)});

    const struct {
        HomeEntityBase* entity;
        const char* file;
        const char* firstLabel;
    } cases[] = {
        {wall, "ui_property_panel_wall.png", "label_2"},
        {door, "ui_property_panel_door.png", "label"},
        {window, "ui_property_panel_window.png", "label"},
        {object, "ui_property_panel_object.png", "label"},
        {pillar, "ui_property_panel_pillar.png", "label"},
        {text, "ui_property_panel_text.png", "label_2"},
        {area, "ui_property_panel_area.png", "label"},
    };
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    // QImage::save does not create folders, so the path has to exist before the first picture is
    // written.
    QDir().mkpath(folder);
    for (const auto& c : cases) {
        manager.showEntityProperties(c.entity, QPoint(200, 200));
        ASSERT_TRUE(panel->isVisible()) << c.file;
        const QImage picture = panel->grab().toImage();
        EXPECT_TRUE(picture.save(folder + "/" + c.file)) << c.file;
        // A grab is measured in device pixels: a 215 by 210 panel at a ratio of 2 gives a 430 by
        // 420 image.
        EXPECT_EQ(picture.size(), panel->size() * picture.devicePixelRatio());

        const QToolButton* button = panel->form()->_btnHide;
        // Leaves out 4 pixels on each side, so that a frame around the button does not count as
        // its text.
        EXPECT_TRUE(hasInk(picture, button->geometry().adjusted(4, 4, -4, -4))) << c.file << ": the button strip is blank";
        const auto* label = panel->currentWidget()->findChild<QLabel*>(c.firstLabel);
        ASSERT_NE(label, nullptr) << c.file;
        // The label's own position is relative to its parent widget, while the picture starts at
        // the panel's corner, hence the mapping.
        const QRect labelRect(label->mapTo(panel.get(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(hasInk(picture, labelRect)) << c.file << ": " << label->text().toStdString() << " is not drawn";
    }
}

} // namespace
