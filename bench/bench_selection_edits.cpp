// What a user does to everything a plan holds, through the plan view's own input: a band drawn
// around the whole design (its release picks and selects everything), one step of a drag of
// the whole selection with the move tool, the Delete key, and undo of the deletion; each with
// the events the program then handles before the next input (the scene's updates, a paint).
// A design of 60,000 entities the file can hold: groups of four pillars and two chairs, as a
// group copied by Shift+drag again and again makes. Each action against a floor on the same
// design that visits every entity once with strictly less work: the band's search of the
// pickable entities alone, every selected entity's position set alone, and every entity
// ended and brought back alone (their plan items and signals following), which the select,
// the drag step, the deletion and its undo each do too. A cost per entity that grows with the
// design, or work beyond the entities', shows as a ratio past its bound.

#include "CaseTimes.h"
#include "PlanBenchProgram.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/home/DesignWeight.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/tools/SelectTool.h"

#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <vector>

namespace {

constexpr int kEntities = 60000;
const char* const kChair = "/innersymbol/chair.dxf";

// The plan view with the select tool, for the whole program.
struct PlanView {
    PlanView()
    {
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->registerService(&viewService, IViewService2D::kServiceId);
        registry->registerService(&editor, IObjectEditor::kServiceId);
        view = std::make_unique<Home2DView>();
        view->resize(800, 600);
        view->show();
        tool = createSelectTool();
        viewService.setHandler(tool->handler(), 1);
    }
    ~PlanView()
    {
        viewService.clearHandlers();
        tool.reset();
        view.reset();
    }

    IViewService2D viewService;
    IObjectEditor editor;
    std::unique_ptr<Home2DView> view;
    std::unique_ptr<SelectTool> tool;
};

PlanView* planView = nullptr;

std::size_t aliveEntities()
{
    std::vector<HomeEntityBase*> alive;
    HomeDocument::current()->collectEntities(alive, 0);
    return alive.size();
}

// The design in the plan view, for one run of a case.
struct EditedPlan {
    EditedPlan() : editor(planView->editor), view(*planView->view)
    {
        HomeDocument* document = HomeDocument::current();
        const DxfSymbol* symbol = ISymbolManager::service()->getSymbol(QString::fromLatin1(kChair));
        for (int group = 0; group < kEntities / 6; ++group) {
            const float x = float(group % 100) * 3.0f;
            const float y = float(group / 100) * 2.0f;
            for (int i = 0; i < 4; ++i) {
                auto* pillar = new HomePillar;
                pillar->setPosition(Vector2(x + 0.3f + 0.7f * float(i), y + 0.3f));
                document->addEntity(pillar);
            }
            for (int i = 0; i < 2; ++i) {
                auto* chair = new HomeObject;
                chair->setSymbolUrl(QString::fromLatin1(kChair));
                if (symbol)
                    chair->setSymbolSize(symbol->bounds().size());
                chair->setPosition3d(Ogre::Vector3(x + 0.5f + 1.4f * float(i), y + 1.2f, 0));
                document->addEntity(chair);
            }
        }
        settle();
        bounds = document->getBounds2d();
    }
    ~EditedPlan()
    {
        editor.selectEntity(nullptr, false);
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        settle();
    }

    static void settle() { QApplication::processEvents(); }

    QPoint pixelOf(const Vector2& world) const
    {
        const Vector2 pixel = view.mapFromScene(Vector2(world.toScenePoint()));
        return QPoint(int(pixel.x), int(pixel.y));
    }
    void mouse(QEvent::Type type, const QPoint& pixel, Qt::MouseButtons held) const
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pixel, view.viewport()->mapToGlobal(pixel), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    // Why the case cannot measure what it means to on this design, or null: a design its file
    // could not hold has every change refused (the drag's among them).
    const char* unfit() const
    {
        return HomeDocument::current()->weight().limitPassed() == DesignLimit::None
                   ? nullptr
                   : "the design passes a limit of its file";
    }
    // The band's corners in the world: beyond the design's on each side.
    Box2d band() const { return Box2d(bounds.min - Vector2(1, 1), bounds.max + Vector2(1, 1)); }
    // A band from one corner of band() to the other, as the select tool takes it. Why it did
    // not select every entity, or null.
    const char* selectAll() const
    {
        const QPoint from = pixelOf(band().min);
        const QPoint to = pixelOf(band().max);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        return editor.selectionSize() == std::size_t(kEntities) ? nullptr : "the band did not select every entity";
    }
    void pressKey(int key) const
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }
    // The pixel of the first selected entity's middle, where a drag starts.
    QPoint dragStart() const { return pixelOf(editor.firstSelected()->bounds().boundingBox().center()); }

    IObjectEditor& editor;
    Home2DView& view;
    Box2d bounds;
};

// Each iteration selects everything again (the band's release empties the selection first).
void Select(benchmark::State& state)
{
    EditedPlan plan;
    const char* fault = plan.unfit();
    for (auto _ : state) {
        const char* missed = plan.selectAll();
        EditedPlan::settle();
        fault = fault ? fault : missed;
    }
    if (fault)
        state.SkipWithError(fault);
}

// The floor of the select: the band's search of the pickable entities, nothing selected.
void SelectFloor(benchmark::State& state)
{
    EditedPlan plan;
    const I2DSceneManager* pickSet = I2DSceneManager::service();
    std::size_t found = 0;
    for (auto _ : state) {
        std::list<HomeEntityBase*> picked;
        pickSet->pickInRect(picked, plan.band(), plan.editor.filterMask());
        found = picked.size();
        benchmark::DoNotOptimize(picked);
    }
    if (found != std::size_t(kEntities))
        state.SkipWithError("the search did not find every entity");
}

// Each iteration is one step of the drag, to a pixel other than the last one's.
void Move(benchmark::State& state)
{
    EditedPlan plan;
    const char* fault = plan.unfit();
    fault = fault ? fault : plan.selectAll();
    if (fault) {
        state.SkipWithError(fault);
        return;
    }
    const QPoint start = plan.dragStart();
    plan.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int64_t step = 0;
    for (auto _ : state) {
        plan.mouse(QEvent::MouseMove, start + QPoint(step++ % 2 == 0 ? 30 : 60, 20), Qt::LeftButton);
        EditedPlan::settle();
    }
    plan.mouse(QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::NoButton);
    if (ICommandManager::service()->undoCount() != 1)
        state.SkipWithError("the drag moved nothing");
}

// The floor of a drag step: every selected entity set to its new position, nothing else.
void MoveFloor(benchmark::State& state)
{
    EditedPlan plan;
    if (const char* fault = plan.selectAll())
        state.SkipWithError(fault);
    std::vector<IMovableEntity*> movables;
    for (HomeEntityBase* entity : plan.editor.selectedEntities())
        movables.push_back(static_cast<IMovableEntity*>(entity->queryInterface(MovableEntityId)));
    int64_t step = 0;
    for (auto _ : state) {
        const Vector2 shift(step++ % 2 == 0 ? 0.01f : -0.01f, 0);
        for (IMovableEntity* movable : movables)
            movable->setPosition(movable->position() + shift);
        EditedPlan::settle();
    }
}

// Each iteration deletes everything; undo brings it back, selected again, outside the timing.
void Delete(benchmark::State& state)
{
    EditedPlan plan;
    const char* fault = plan.unfit();
    for (auto _ : state) {
        state.PauseTiming();
        const char* missed = plan.selectAll();
        EditedPlan::settle();
        state.ResumeTiming();
        plan.pressKey(Qt::Key_Delete);
        EditedPlan::settle();
        state.PauseTiming();
        fault = fault ? fault : missed;
        if (!fault && (ICommandManager::service()->undoCount() != 1 || aliveEntities() != 0))
            fault = "the Delete key did not delete everything";
        ICommandManager::service()->undo();
        EditedPlan::settle();
        state.ResumeTiming();
    }
    if (fault)
        state.SkipWithError(fault);
}

// Each iteration undoes the deletion of everything; redo takes it again outside the timing.
void Undo(benchmark::State& state)
{
    EditedPlan plan;
    const char* fault = plan.unfit();
    fault = fault ? fault : plan.selectAll();
    plan.pressKey(Qt::Key_Delete);
    EditedPlan::settle();
    for (auto _ : state) {
        ICommandManager::service()->undo();
        EditedPlan::settle();
        state.PauseTiming();
        if (!fault && aliveEntities() != std::size_t(kEntities))
            fault = "the undo did not bring everything back";
        ICommandManager::service()->redo();
        EditedPlan::settle();
        state.ResumeTiming();
    }
    if (fault)
        state.SkipWithError(fault);
}

// Every entity ended (timed) and brought back (not), or the other way round: the floor of the
// deletion and of its undo, nothing selected.
void Aliveness(benchmark::State& state, bool timedAlive)
{
    EditedPlan plan;
    std::vector<HomeEntityBase*> entities;
    HomeDocument::current()->collectEntities(entities, 0);
    const auto setAll = [&entities](bool alive) {
        for (HomeEntityBase* entity : entities)
            entity->setAlive(alive);
        EditedPlan::settle();
    };
    for (auto _ : state) {
        state.PauseTiming();
        setAll(!timedAlive);
        state.ResumeTiming();
        setAll(timedAlive);
    }
    setAll(true);
}

void DeleteFloor(benchmark::State& state)
{
    Aliveness(state, false);
}

void UndoFloor(benchmark::State& state)
{
    Aliveness(state, true);
}

} // namespace

BENCHMARK(Select)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Move)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Delete)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    initializeInTurns(&argc, argv, 5);
    PlanView view;
    planView = &view;
    const CaseTimes times = runBenchmarks();
    planView = nullptr;
    reportCaseRatio(times, "selection_edits.select_per_floor_60000", "Select", "SelectFloor", GoalBase::Floor, 20.0);
    reportCaseRatio(times, "selection_edits.move_per_floor_60000", "Move", "MoveFloor", GoalBase::Floor, 2.0);
    reportCaseRatio(times, "selection_edits.delete_per_floor_60000", "Delete", "DeleteFloor", GoalBase::Floor, 4.0);
    reportCaseRatio(times, "selection_edits.undo_per_floor_60000", "Undo", "UndoFloor", GoalBase::Floor, 2.0);
    return 0;
}
