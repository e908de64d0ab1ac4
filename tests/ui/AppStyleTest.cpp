#include "support/ShippedStyle.h"
#include "support/TextFit.h"

#include "scene3d/scene/Q3dControlWidget.h"
#include "ui/InterfaceRegistration.h"
#include "ui/QAbout.h"
#include "ui/QDebugConsole.h"
#include "ui/QHelpWidget.h"
#include "ui/QWallOpWidgetForm.h"
#include "ui/QWidgetSpy.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/mouldings/QDecorateLineEditWidget.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// The 3D side panels place fixed-size buttons whose texts must show whole under the shipped
// style sheet, whatever text size the platform would choose on its own.
TEST(AppStyle, TheSidePanelsButtonsShowTheirWholeTexts)
{
    ShippedStyle style;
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
}

// The tool strip's class check list: every text whole beside the scroll bar, and only whole
// rows in sight, however far it is scrolled a step at a time.
TEST(AppStyle, TheToolStripsClassListShowsWholeTextsAndWholeRows)
{
    ShippedStyle style;
    QFrame strip;
    Ui_QWallOpWidget form;
    form.setupUi(&strip);
    strip.show();
    QApplication::processEvents();

    QWidget* viewport = form.scrollArea->viewport();
    QScrollBar* bar = form.scrollArea->verticalScrollBar();
    const QList<QCheckBox*> boxes = form.scrollAreaWidgetContents->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 11);
    for (int value = bar->minimum();; value = std::min(value + bar->singleStep(), bar->maximum())) {
        bar->setValue(value);
        for (QCheckBox* box : boxes) {
            const QRect shown = QRect(box->mapTo(viewport, QPoint()), box->size()).intersected(viewport->rect());
            if (shown.isEmpty())
                continue;
            EXPECT_GE(shown.width(), box->sizeHint().width()) << box->text().toStdString() << " at " << value;
            EXPECT_GE(shown.height(), box->sizeHint().height()) << box->text().toStdString() << " at " << value;
        }
        if (value == bar->maximum())
            break;
    }
    // The buttons of the list's group, moved to give it the width, still show their texts whole.
    for (QToolButton* button : {form._btnSelObj, form._btnDeleteObject, form._btnToTop, form._btnToBottom, form._btnLayers})
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
}

// The windows of their own that the program opens beside the main window (those inside it
// are walked in the running program's test, at the size of a first start): each at the size
// it opens with, every text whole.
TEST(AppStyle, EveryWindowOfItsOwnShowsItsTextsWhole)
{
    ShippedStyle style;
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the shipped style sheet was not found";
    expectTextsWhole({
        {"QAbout", [] { return new QAbout; }},
        {"QHelpWidget", [] { return new QHelpWidget; }},
        {"QDebugConsole", [] { return new QDebugConsole; }},
        {"QWidgetSpy", [] { return new QWidgetSpy; }},
        {"QBezierCurveEditor", [] { return new QBezierCurveEditor; }},
        {"QDecorateLineEditWidget", [] { return new QDecorateLineEditWidget; }},
    });
}
