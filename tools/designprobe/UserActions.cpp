#include "UserActions.h"

#include "app/Domivo.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/walls/HomeWall.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <cstdio>
#include <optional>

namespace userActions {

namespace {

// The view's pixel of a plan point, wherever it lies: the events below are given to the
// viewport itself, so a pixel beyond its edges reaches it as a drag's pixels do.
QPoint pixelOf(IView2D* view, const Vector2& world)
{
    const Vector2 pixel = view->mapFromScene(Vector2(world.toScenePoint()));
    return QPoint(int(pixel.x), int(pixel.y));
}

void mouse(QWidget* viewport, QEvent::Type type, const QPoint& pixel, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, viewport->mapToGlobal(pixel), button, held, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// A drag of the selection from the middle of a selected entity that a drag moves (a movable
// one or a wall) and is the one a press there picks (a press on another one would select that
// instead), by two steps of the pointer: its press, first move, second move and release
// measured each. With no such entity there is no drag: a press elsewhere would empty the
// selection.
void drag(std::vector<Measured>& steps, const Meter& meter, IView2D* view, QWidget* viewport, const char* names[4],
          Qt::KeyboardModifiers modifiers)
{
    std::optional<QPoint> grip;
    IObjectEditor* editor = IObjectEditor::service();
    const I2DSceneManager* picks = I2DSceneManager::service();
    if (editor && picks) {
        for (HomeEntityBase* entity : editor->selectedEntities()) {
            const Vector2 middle = entity->bounds().boundingBox().center();
            const bool moves = entity->queryInterface(MovableEntityId) || dynamic_cast<HomeWall*>(entity);
            if (moves && editor->isSelected(picks->pick(middle, editor->filterMask()))) {
                grip = pixelOf(view, middle);
                break;
            }
        }
    }
    if (!grip) {
        std::fprintf(stderr, "probe: nothing selected that a drag moves: no %s\n", names[0]);
        return;
    }
    const QPoint from = *grip;
    const QPoint first = from + QPoint(40, 30);
    const QPoint second = from + QPoint(80, 60);
    steps.push_back({names[0], meter(names[0], [&] {
                         mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
                     })});
    steps.push_back({names[1], meter(names[1], [&] {
                         mouse(viewport, QEvent::MouseMove, first, Qt::LeftButton, modifiers);
                     })});
    steps.push_back({names[2], meter(names[2], [&] {
                         mouse(viewport, QEvent::MouseMove, second, Qt::LeftButton, modifiers);
                     })});
    steps.push_back({names[3], meter(names[3], [&] {
                         mouse(viewport, QEvent::MouseButtonRelease, second, Qt::NoButton, modifiers);
                     })});
}

} // namespace

std::vector<Measured> run(Domivo* window, const Meter& meter)
{
    std::vector<Measured> steps;
    IView2D* view = IViewService2D::registeredView();
    auto* area = qobject_cast<QAbstractScrollArea*>(view ? view->widget() : nullptr);
    HomeDocument* document = HomeDocument::current();
    if (!area || !document || document->getBounds2d().isEmpty())
        return steps;
    QWidget* viewport = area->viewport();
    QApplication::setActiveWindow(window);

    // Zoomed out as far as the plan goes and centred on the design, as a user looks at all of it.
    const Box2d bounds = document->getBounds2d();
    steps.push_back({"zoom out", meter("zoom out", [&] {
                         view->setZoomPercent(int(Home2DView::kZoomMin * 100));
                         if (auto* graphics = qobject_cast<QGraphicsView*>(area))
                             graphics->centerOn(bounds.center().toScenePoint());
                     })});
    // A band from beyond one corner of what the design holds to beyond the other.
    const Vector2 margin(1, 1);
    const QPoint start = pixelOf(view, bounds.min - margin);
    const QPoint end = pixelOf(view, bounds.max + margin);
    steps.push_back({"select", meter("select", [&] {
                         mouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::NoModifier);
                         mouse(viewport, QEvent::MouseMove, end, Qt::LeftButton, Qt::NoModifier);
                     })});
    steps.push_back({"select release", meter("select release", [&] {
                         mouse(viewport, QEvent::MouseButtonRelease, end, Qt::NoButton, Qt::NoModifier);
                     })});

    const char* copy[4] = {"copy press", "copy move", "copy move 2", "copy release"};
    drag(steps, meter, view, viewport, copy, Qt::ShiftModifier);
    const char* move[4] = {"move press", "move move", "move move 2", "move release"};
    drag(steps, meter, view, viewport, move, Qt::NoModifier);

    steps.push_back({"save", meter("save", [&] { window->onSaveAs(); })});
    steps.push_back({"delete", meter("delete", [&] { QTest::keyClick(area, Qt::Key_Delete); })});
    steps.push_back({"undo", meter("undo", [&] { QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); })});
    steps.push_back({"redo", meter("redo", [&] { QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier); })});
    return steps;
}

bool answerFileDialog(const QString& folder)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    // Typed into the name's field, as a user does: selectFile leaves that field alone while it
    // has the focus, which the dialog gets as its window becomes active, sooner or later.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString file = folder + QStringLiteral("/saved.homx");
    if (name)
        name->setText(file);
    // Until the dialog has taken the file, it is asked again.
    if (dialog->selectedFiles().value(0) == file)
        static_cast<QDialog*>(dialog)->accept();
    return true;
}

QString describe(const std::vector<Measured>& steps)
{
    QString line;
    for (const Measured& step : steps)
        line += QStringLiteral(" | %1 %2s cpu %3s wall (longest %4s)")
                    .arg(QLatin1String(step.step))
                    .arg(step.cost.cpu, 0, 'f', 2)
                    .arg(step.cost.wall, 0, 'f', 2)
                    .arg(step.cost.longestCpu, 0, 'f', 2);
    return line;
}

} // namespace userActions
