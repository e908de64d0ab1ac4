#include "scene3d/Q3dControlWidget.h"
#include "ui/InterfaceRegistration.h"
#include "widgets/AppStyleSheet.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// The 3D side panels place fixed-size buttons whose texts must show whole under the shipped
// style sheet, whatever text size the platform would choose on its own.
TEST(AppStyle, TheSidePanelsButtonsShowTheirWholeTexts)
{
    applyAppStyle(*qApp);
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the shipped style sheet was not found";
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);

    registerInterfacePanels();
    std::map<int, Q3dControlWidget*> panels;
    Q3dControlWidget::createRegisteredWidgets(panels);
    int buttons = 0;
    for (const auto& [typeId, panel] : panels) {
        std::unique_ptr<Q3dControlWidget> owned(panel);
        panel->ensurePolished();
        for (QPushButton* button : panel->findChildren<QPushButton*>()) {
            button->ensurePolished();
            EXPECT_LE(button->sizeHint().width(), button->width())
                << "type " << typeId << ": " << button->text().toStdString();
            ++buttons;
        }
    }
    EXPECT_GT(buttons, 0);
    qApp->setStyleSheet(QString());
}
