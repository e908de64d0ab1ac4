/*
 * Exercises the widget that arms one of two moulding tools or opens curve editors, clicking its
 * buttons and reading tool slot 1 of a view service to see which tool is armed. The fixture copies
 * the profiles, registers the service and makes a document before it builds the chooser, and takes
 * the chooser down before the rest. Previews are held by weak references and editors by QPointer,
 * so a test can still ask about them after the tool or the chooser has let them go.
 */
#include "render/HeadlessEngineFixture.h"

#include "document/home/HomeDocument.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/mouldings/QDecorateLineEditWidget.h"

#include "ui_QDecorateLineEditWidget.h"

#include <QFile>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The chooser over a 3D view service and a document, in a program folder that holds the
// shipped profiles (the cornice 0.10 m high, the skirting board 0.08 m).
class DecorateLineEditWidgetTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        // Read before the base set-up, so the source of the copies does not depend on anything
        // that set-up changes.
        const QString shipped = appFilePath("/data");
        HeadlessEngineFixture::SetUp();
        QDir(programDir.path()).mkpath("data");
        for (const char* name : {"decorate_bezier_data.xml", "footer_line_bezier_data.xml"})
            ASSERT_TRUE(QFile::copy(shipped + "/" + name, programPath(QStringLiteral("data/") + name)));
        ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
        HomeDocument::createCurrent();
        chooser = std::make_unique<QDecorateLineEditWidget>();
    }
    void TearDown() override
    {
        // The chooser goes while its service and document still exist. The queue is then run, so
        // that calls its deletion may have queued find the document not yet cleared.
        chooser.reset();
        DeferredCallQueue::run();
        HomeDocument::current()->clear();
        ServiceRegistry::instance()->reset();
        HeadlessEngineFixture::TearDown();
    }

    Ui::QDecorateLineEditWidget& form() const { return *chooser->form(); }

    // Declared before the chooser and so destroyed after it, as members go in reverse order.
    IView3DService service;
    std::unique_ptr<QDecorateLineEditWidget> chooser;
};

} // namespace

TEST_F(DecorateLineEditWidgetTest, TheFormPlacesThreeButtons)
{
    EXPECT_EQ(chooser->size(), QSize(369, 480));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("QDecorateLineEditWidget"));
    EXPECT_EQ(chooser->layout(), nullptr);
    struct Case {
        QAbstractButton* button;
        const char* className;
        QString text;
        QRect geometry;
        bool checkable;
    } cases[] = {
        {form()._btnCurveEdit, "QPushButton", "CurveEdit", {10, 10, 81, 41}, false},
        {form()._btnFooterLine, "QToolButton", "FooterLine", {10, 60, 81, 41}, true},
        {form()._btnDecorateLine, "QToolButton", "DecorateLine", {10, 110, 100, 41}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_STREQ(c.button->metaObject()->className(), c.className);
        EXPECT_EQ(c.button->text(), c.text);
        EXPECT_EQ(c.button->geometry(), c.geometry);
        EXPECT_EQ(c.button->isCheckable(), c.checkable);
    }
    const QMetaObject* meta = chooser->metaObject();
    std::vector<QByteArray> declared;
    // Starting at methodOffset() leaves out what the base classes declare. The signatures are
    // compared as a sequence, so a slot added, renamed or moved in the class fails the test too.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Slot)
            declared.push_back(meta->method(i).methodSignature());
    EXPECT_EQ(declared, (std::vector<QByteArray>{"onCurveEditClick()", "onFooterLineClick()", "onDecorateLineClick()"}));
}

// Arming one moulding tool disarms the other: its button pops out and its preview goes.
TEST_F(DecorateLineEditWidgetTest, FooterLineThenDecorateLineLeavesOnlyTheCornice)
{
    QTest::mouseClick(form()._btnFooterLine, Qt::LeftButton);
    EXPECT_EQ(service.handler(1), chooser->skirtingTool());
    EXPECT_TRUE(form()._btnFooterLine->isChecked());
    // Taken while the first tool is armed: after the switch only this reference can still tell
    // whether the old preview was destroyed.
    WeakRef<HomeDecorateLine> skirting = chooser->skirtingTool()->previewLine();
    ASSERT_TRUE(skirting);
    EXPECT_NEAR(skirting->getHeight(), 0.08f, 1e-5f);
    EXPECT_TRUE(chooser->skirtingTool()->breakAtDoors);

    QTest::mouseClick(form()._btnDecorateLine, Qt::LeftButton);
    EXPECT_EQ(service.handler(1), chooser->corniceTool());
    // With slot 1 checked above, this shows that the cornice tool took the skirting tool's place
    // and that neither was moved to a higher slot.
    for (int slot = 2; slot < IView3DService::SlotCount; ++slot)
        EXPECT_EQ(service.handler(slot), nullptr);
    EXPECT_FALSE(form()._btnFooterLine->isChecked());
    EXPECT_TRUE(form()._btnDecorateLine->isChecked());
    EXPECT_FALSE(skirting) << "the skirting board's preview ends with its tool";
    WeakRef<HomeDecorateLine> cornice = chooser->corniceTool()->previewLine();
    ASSERT_TRUE(cornice);
    EXPECT_NEAR(cornice->getHeight(), 0.10f, 1e-5f);
    EXPECT_FALSE(chooser->corniceTool()->breakAtDoors);
    // Nothing left waiting that would disarm the cornice later.
    DeferredCallQueue::run();
    EXPECT_EQ(service.handler(1), chooser->corniceTool());

    // A second click on the armed tool's button disarms it.
    QTest::mouseClick(form()._btnDecorateLine, Qt::LeftButton);
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_FALSE(form()._btnDecorateLine->isChecked());
    EXPECT_FALSE(cornice);
}

TEST_F(DecorateLineEditWidgetTest, DeletingTheChooserWithAToolArmedEmptiesTheSlot)
{
    QTest::mouseClick(form()._btnFooterLine, Qt::LeftButton);
    ASSERT_EQ(service.handler(1), chooser->skirtingTool());
    WeakRef<HomeDecorateLine> preview = chooser->skirtingTool()->previewLine();
    ASSERT_TRUE(preview);
    chooser.reset();
    // A pointer left in the slot would now dangle, and the two calls at the end would go through
    // it.
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_FALSE(preview);
    // Events and a later clear reach no freed tool.
    View3DMouseEvent move;
    service.mouseMoved(&move);
    service.clearToolHandlers();
}

TEST_F(DecorateLineEditWidgetTest, EveryCurveEditClickOpensAnotherEditorWithoutATarget)
{
    QTest::mouseClick(form()._btnCurveEdit, Qt::LeftButton);
    QTest::mouseClick(form()._btnCurveEdit, Qt::LeftButton);
    ASSERT_EQ(chooser->editors().size(), 2u);
    // The chooser owns the editors, so these are QPointers: they turn null when the windows are
    // deleted and can be read after the chooser is gone.
    QPointer<QBezierCurveEditor> first = chooser->editors()[0].get();
    QPointer<QBezierCurveEditor> second = chooser->editors()[1].get();
    EXPECT_NE(first, second);
    for (QBezierCurveEditor* editor : {first.data(), second.data()}) {
        EXPECT_TRUE(editor->isVisible());
        // No parent makes each editor a window of its own. Qt's parent-child deletion therefore
        // does not reach it, and the chooser's own list has to end it.
        EXPECT_EQ(editor->parent(), nullptr);
        EXPECT_EQ(editor->target(), nullptr);
    }
    chooser.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}
