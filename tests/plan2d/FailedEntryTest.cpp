#include "SelectToolFixture.h"

#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/PendingCommand.h"
#include "plan2d/WithButtonViewHandler.h"
#include "plan2d/tools/MoveObjectHandler.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <stdexcept>

// What must never happen when code under a plan event throws: the exception reaching Qt (the
// program ends), the document keeping half an edit, or the undo list keeping a step of it.
// Input goes through the real view, as a user's would.

namespace {

// Edits as the plan tools do: the press makes the command and moves the object, and the next
// move moves it on, leaves a copy behind with its own undo step, then fails.
class FailingTool : public WithButtonViewHandler {
public:
    explicit FailingTool(HomeObject* object) : m_object(object) {}

    bool mousePressed(QMouseEvent*, IView2D*) override
    {
        m_edit = std::make_unique<EntityTransformCommand>(m_object, nullptr, nullptr);
        m_object->setPosition(m_object->position() + Vector2(1, 0));
        return true;
    }
    bool mouseMoved(QMouseEvent*, IView2D*) override
    {
        if (!m_edit)
            return false;
        m_object->setPosition(m_object->position() + Vector2(1, 0));
        HomeEntityBase* copy = m_object->clone();
        ICommandManager::service()->push(new CreateEntityCommand(copy, false));
        throw std::runtime_error("embedded file mirror failed");
    }
    void deactivate() override
    {
        ++deactivations;
        WithButtonViewHandler::deactivate();
    }

    int deactivations = 0;

private:
    HomeObject* m_object;
    PendingCommand<EntityTransformCommand> m_edit;
};

} // namespace

class FailedEntryTest : public SelectToolFixture {};

TEST_F(FailedEntryTest, ToolThatThrowsMidEditLeavesDocumentAndUndoListAsTheyWere)
{
    HomeObject* object = addObject({2, 2});
    HomeObject* other = addObject({5, 2});
    clickAt({5, 2});
    driver->keyPress(Qt::Key_Right); // one step on the undo list already
    ASSERT_EQ(commands.undoCount(), 1);
    const ICommand* lastStep = commands.lastUndoCommand();
    const Vector2 otherAt = other->position();
    const std::vector<HomeEntityBase*> entities = doc()->entities();

    QPushButton toolButton;
    toolButton.setCheckable(true);
    FailingTool failing(object);
    failing.setButton(&toolButton);
    failing.setNextHandler(tool->handler());
    failing.install();

    testing::internal::CaptureStderr();
    driver->press({2, 2});
    EXPECT_NO_THROW(driver->move({3, 3}));
    const std::string log = testing::internal::GetCapturedStderr();
    driver->release({3, 3});

    EXPECT_NE(log.find("plan mouse move: embedded file mirror failed"), std::string::npos) << log;
    expectNear(object->position(), Vector2(2, 2));
    expectNear(other->position(), otherAt);
    EXPECT_EQ(doc()->entities(), entities);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(commands.lastUndoCommand(), lastStep);

    // The tool is over and the select tool has the plan again.
    EXPECT_EQ(failing.deactivations, 1);
    EXPECT_FALSE(toolButton.isChecked());
    EXPECT_EQ(viewService.handler(1), tool->handler());
    clickAt({2, 2});
    EXPECT_EQ(selected(), std::vector<HomeEntityBase*>{object});
    commands.undo();
    expectNear(other->position(), Vector2(5, 2));
}

// The same with a real tool: a listener of the dragged object fails on the second move (as a
// 3D object that cannot rebuild would). The drag is taken back and dropped, and the select
// tool is ready for the next one.
TEST_F(FailedEntryTest, DragCutShortByAFailingListenerIsTakenBack)
{
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    int moves = 0;
    bool failing = true;
    bool transforming = false;
    editor->transforming.connect([&](bool on) { transforming = on; });
    object->geometryChanged.connect([&](HomeEntityBase*) {
        if (failing && ++moves == 2)
            throw std::runtime_error("3D object rebuild failed");
    });

    testing::internal::CaptureStderr();
    driver->press({2, 2});
    driver->movePixel(driver->pixelAt({2, 2}) + QPoint(30, 30));
    EXPECT_NO_THROW(driver->movePixel(driver->pixelAt({2, 2}) + QPoint(60, 60)));
    testing::internal::GetCapturedStderr();
    driver->release({3, 1});

    expectNear(object->position(), Vector2(2, 2));
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_FALSE(tool->moveObject()->isDragging());
    EXPECT_FALSE(transforming);
    EXPECT_EQ(viewService.handler(1), tool->handler());

    failing = false;
    clickAt({2, 2});
    dragPixels({2, 2}, {{30, 30}, {70, 0}});
    expectNear(object->position(), Vector2(3, 2));
    EXPECT_EQ(commands.undoCount(), 1);
}

namespace {

class ThrowingHandler : public IView2DEventHandler {
public:
    bool mousePressed(QMouseEvent*, IView2D*) override { throw std::runtime_error("press"); }
    bool mouseReleased(QMouseEvent*, IView2D*) override { throw std::runtime_error("release"); }
    bool mouseMoved(QMouseEvent*, IView2D*) override { throw std::runtime_error("move"); }
    bool wheelTurned(QWheelEvent*, IView2D*) override { throw std::runtime_error("wheel"); }
    bool keyPressed(QKeyEvent*, IView2D*) override { throw std::runtime_error("key press"); }
    bool keyReleased(QKeyEvent*, IView2D*) override { throw std::runtime_error("key release"); }
};

} // namespace

// Every way in from the event loop stops what the code behind it throws and says where.
TEST_F(FailedEntryTest, EveryEntryOfThePlanStopsWhatItsCodeThrows)
{
    struct Case {
        const char* logged;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"plan mouse press: press", [&] { driver->press({1, 1}); }},
        {"plan mouse move: move", [&] { driver->move({1, 2}); }},
        {"plan mouse release: release", [&] { driver->release({1, 2}); }},
        {"plan wheel: wheel", [&] { driver->wheel({1, 1}, 120, Qt::ControlModifier); }},
        {"plan key press: key press", [&] { driver->keyPress(Qt::Key_A); }},
        {"plan key release: key release", [&] { driver->keyRelease(Qt::Key_A); }},
        {"plan drop: design could not be opened",
         [&] {
             view()->setDropHandler([](const QString&) { throw std::runtime_error("design could not be opened"); });
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.homx"))});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(driver->viewport(), &enter);
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(driver->viewport(), &drop);
         }},
        {"deferred call: tick",
         [&] {
             DeferredCallQueue::post([] { throw std::runtime_error("tick"); });
             driver->tick();
         }},
    };
    ThrowingHandler throwing;
    for (const Case& c : cases) {
        viewService.setHandler(&throwing, 1);
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(c.send()) << c.logged;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(viewService.handler(1), nullptr) << c.logged << ": the failed handler is ended";
    }
}
