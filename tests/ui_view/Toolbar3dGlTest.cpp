#include "RunningProgramFixture.h"

#include "ui/Q3dObjectOpFrame.h"
#include "ui/QHomeObjectEditWidget.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/QColorPropertyRow.h"
#include "widgets/IEditorApp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The running program's 3D work area over the fixture design, the camera on the box.
class Toolbar3dGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        box = objectOf<HomeObject>();
        ASSERT_NE(box, nullptr);
        nextFrame();
    }

    // The toolbar button that shows the text, as the user finds it.
    QToolButton* button(const QString& text) const
    {
        for (QToolButton* found : frame3D()->findChildren<QToolButton*>())
            if (found->text() == text)
                return found;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // The entry of a toolbar button's menu.
    QAction* menuEntry(const QString& buttonText, const QString& entry) const
    {
        QToolButton* owner = button(buttonText);
        if (owner && owner->menu())
            for (QAction* action : owner->menu()->actions())
                if (action->text() == entry)
                    return action;
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
        return nullptr;
    }

    // "选取对象", then a click where the box shows.
    void selectBox()
    {
        button(QStringLiteral("选取对象"))->click();
        clickAt(boxCentre());
        ASSERT_EQ(selection()->selected(), box);
    }

    Q3dObjectOpFrame* selectionFrame() const { return window->findChild<Q3dObjectOpFrame*>(); }

    // The text box of the current material's row for the field, in the material panel.
    QLineEdit* materialColourEdit(const char* field) const
    {
        Q3dObjectOpFrame* frame = selectionFrame();
        if (!frame)
            return nullptr;
        for (QColorPropertyRow* row : frame->materialWidget()->findChildren<QColorPropertyRow*>())
            if (row->isVisibleTo(frame) && row->field() && row->field()->name == field)
                return row->lineEdit();
        return nullptr;
    }

    static bool isRed(const QColor& c) { return c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
    static void expectNear(const QColor& actual, const QColor& expected)
    {
        EXPECT_NEAR(actual.red(), expected.red(), 8);
        EXPECT_NEAR(actual.green(), expected.green(), 8);
        EXPECT_NEAR(actual.blue(), expected.blue(), 8);
    }

    ObjectBase3d* box = nullptr;
};

} // namespace

TEST_F(Toolbar3dGlTest, AViewClickSelectsNothingUntilAModeIsChosen)
{
    clickAt(boxCentre());
    EXPECT_EQ(selection()->selected(), nullptr);
    EXPECT_EQ(selectionFrame(), nullptr);

    button(QStringLiteral("选取对象"))->click();
    clickAt(boxCentre());
    EXPECT_EQ(selection()->selected(), box);
}

TEST_F(Toolbar3dGlTest, ClickingTheFurnitureShowsTheFrameWithItsPanelEditorAndParts)
{
    ASSERT_NO_FATAL_FAILURE(selectBox());
    Q3dObjectOpFrame* frame = selectionFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(IEditorApp::service()->current3DOperationPanel(), frame);
    EXPECT_TRUE(frame->isVisible());

    EXPECT_EQ(frame->findChild<QLabel*>("_lbOp")->text(), QStringLiteral("家具物件操作面板"));
    // The imported model's own panel, with sharing offered since the object has a custom model.
    QWidget* panel = frame->findChild<QScrollArea*>("_scrCustomOp")->widget();
    ASSERT_NE(qobject_cast<QHomeObjectEditWidget*>(panel), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->findChild<QPushButton*>("_btnShareRes")->isEnabled());

    QWidget* editor = frame->findChild<QScrollArea*>("_scrProperty")->widget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());

    auto* parts = frame->findChild<QComboBox*>("_cmbSubList");
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->isVisible());
    ASSERT_EQ(parts->count(), 1);
    EXPECT_EQ(parts->itemText(0), QStringLiteral("箱体_0"));
    EXPECT_NE(materialColourEdit("color"), nullptr);
    keepScreenshot("furniture");
}

TEST_F(Toolbar3dGlTest, RedPartColourShowsInTheNextFrameAndOneUndoInTheViewRestoresIt)
{
    const QPoint at = screenPoint(boxCentre());
    ASSERT_NO_FATAL_FAILURE(selectBox());
    const QColor before = colourAt(nextFrame(), at);
    ASSERT_FALSE(isRed(before)) << "the box must not look red before the edit";
    QLineEdit* edit = materialColourEdit("color");
    ASSERT_NE(edit, nullptr);
    const int steps = commands()->undoCount();

    edit->setText(QStringLiteral("ff0000"));
    QTest::keyClick(edit, Qt::Key_Return);
    const QColor red = colourAt(nextFrame(), at);
    EXPECT_TRUE(isRed(red)) << red.name().toStdString();
    EXPECT_EQ(commands()->undoCount(), steps + 1);

    QTest::keyClick(view()->renderWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(commands()->undoCount(), steps);
    expectNear(colourAt(nextFrame(), at), before);
}

TEST_F(Toolbar3dGlTest, ACreatedCubeShowsAtTheViewCentreUntilItsCreationIsUndone)
{
    const Ogre::Image first = nextFrame();
    const QPoint centre(int(first.getWidth() / 2), int(first.getHeight() / 2));
    const QColor before = colourAt(first, centre);

    menuEntry(QStringLiteral("环境反射球"), QStringLiteral("创建"))->trigger();
    const QColor sphere = colourAt(nextFrame(), centre);
    const int change = std::abs(sphere.red() - before.red()) + std::abs(sphere.green() - before.green())
                       + std::abs(sphere.blue() - before.blue());
    EXPECT_GT(change, 24) << before.name().toStdString() << " -> " << sphere.name().toStdString();

    QTest::keyClick(view()->renderWidget(), Qt::Key_Z, Qt::ControlModifier);
    expectNear(colourAt(nextFrame(), centre), before);
}
