#include "document/RecordingMirror.h"
#include "document/SampleDesign.h"
#include "document/ZipTestSupport.h"

#include "document/contents/HomePillar.h"
#include "document/home/DesignFile.h"
#include "document/home/DesignWeight.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

std::vector<std::string> classesOf(const std::vector<HomeEntityBase*>& entities)
{
    std::vector<std::string> classes;
    for (const HomeEntityBase* entity : entities)
        classes.push_back(entity->className());
    return classes;
}

// The sample design in a file, and the document opened, emptied and filled again in slices.
// The slices' clock moves past a slice's longest time at every reading, so that every slice
// does one unit of work: the work is spread over as many ticks as it has units.
class DesignSlicesTest : public SampleDesignFixture {
protected:
    void SetUp() override
    {
        SampleDesignFixture::SetUp();
        TickSlices::setClock([this] {
            now += std::chrono::milliseconds(600);
            return now;
        });
        DeferredCallQueue::run();
    }
    void TearDown() override
    {
        DeferredCallQueue::run();
        TickSlices::setClock({});
        SampleDesignFixture::TearDown();
    }

    // Ticks until `done` holds, at most `most` of them; how many it took.
    template <class Done> int tickUntil(Done done, int most = 100000)
    {
        int ticks = 0;
        for (; !done() && ticks < most; ++ticks)
            DeferredCallQueue::run();
        return ticks;
    }
    // What the shell's New does, the emptying in slices.
    void newDesignInSlices()
    {
        bool emptied = false;
        doc()->startClear([&emptied] { emptied = true; });
        tickUntil([&] { return emptied; });
        ASSERT_TRUE(emptied);
        doc()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
    }
    // The document as a New leaves it.
    void expectANewDesign()
    {
        EXPECT_FALSE(doc()->isBusy());
        EXPECT_TRUE(doc()->entities().empty());
        EXPECT_EQ(doc()->layers().size(), std::size(HomeDesignLayer::kTopLevelIds));
        EXPECT_NE(doc()->getEnv(), nullptr);
        EXPECT_TRUE(EmbedFileManager::instance().files().empty());
        EXPECT_EQ(doc()->weight().totals().kindUnits, 0u);
        ASSERT_TRUE(doc()->save(path("after.homx")));
        newDesign();
        ASSERT_TRUE(doc()->save(path("new.homx")));
        EXPECT_EQ(mainXmlOf(path("after.homx")), mainXmlOf(path("new.homx")));
    }

    std::chrono::steady_clock::time_point now;
};

// The same entities in the same order, and a save of the same bytes; until it is whole the
// document is busy, and a save writes nothing.
TEST_F(DesignSlicesTest, ADesignOpenedInSlicesIsTheOneOpenedAtOnce)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    newDesign();
    ASSERT_TRUE(doc()->load(path("design.homx")));
    const std::vector<std::string> atOnce = classesOf(doc()->entities());
    ASSERT_TRUE(doc()->save(path("at_once.homx")));

    newDesignInSlices();
    std::optional<bool> read;
    ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), [&read](bool done) { read = done; }));
    EXPECT_TRUE(doc()->isBusy());
    EXPECT_TRUE(doc()->entities().empty());
    EXPECT_FALSE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), {}));
    const int ticks = tickUntil([&] {
        if (doc()->entities().size() == atOnce.size() / 2) {
            EXPECT_FALSE(doc()->save(path("half.homx")));
        }
        return read.has_value();
    });
    ASSERT_EQ(read, std::optional<bool>(true));
    EXPECT_GT(ticks, int(atOnce.size()));
    EXPECT_FALSE(QFileInfo::exists(path("half.homx")));
    EXPECT_FALSE(doc()->isBusy());
    EXPECT_EQ(classesOf(doc()->entities()), atOnce);
    ASSERT_TRUE(doc()->save(path("sliced.homx")));
    EXPECT_EQ(readFileBytes(path("sliced.homx")), readFileBytes(path("at_once.homx")));
}

// What the views hand over as the document clears runs before any entity ends; the entities,
// the layers, the environment, the history and the embedded files go; each who asked is told
// once, when the document is empty.
TEST_F(DesignSlicesTest, AClearInSlicesTakesTheViewsDownFirstAndTellsEachWhoAskedOnce)
{
    buildWholeDesign();
    std::vector<WeakRef<HomeEntityBase>> entities(doc()->entities().begin(), doc()->entities().end());
    const auto anyEnded = [&entities] {
        for (const WeakRef<HomeEntityBase>& entity : entities) {
            if (!entity)
                return true;
        }
        return false;
    };
    int viewUnits = 0;
    bool endedBeforeTheView = false;
    SignalSaferGroup view;
    view.connectFunction(doc()->clearing, [&](HomeDocument* document) {
        document->takeDownFirst([&] {
            endedBeforeTheView = endedBeforeTheView || anyEnded();
            return ++viewUnits < 5;
        });
    });
    int told = 0;
    doc()->startClear([&told] { ++told; });
    doc()->startClear([&told] { ++told; });
    EXPECT_TRUE(doc()->isBusy());
    EXPECT_TRUE(doc()->entities().empty());
    EXPECT_EQ(viewUnits, 0);
    EXPECT_FALSE(anyEnded());

    const int ticks = tickUntil([&told] { return told > 0; });
    EXPECT_EQ(told, 2);
    EXPECT_EQ(viewUnits, 5);
    EXPECT_FALSE(endedBeforeTheView);
    EXPECT_GT(ticks, int(entities.size()));
    for (const WeakRef<HomeEntityBase>& entity : entities)
        EXPECT_FALSE(entity);
    EXPECT_FALSE(doc()->isBusy());
    EXPECT_TRUE(doc()->layers().empty());
    EXPECT_EQ(doc()->getEnv(), nullptr);
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
    EXPECT_EQ(commands.undoCount(), 0);
    DeferredCallQueue::run();
    EXPECT_EQ(told, 2);
}

// An entity whose adding throws ends the load: in slices, the exception is stopped at its
// tick's boundary and the document is emptied back to a new design before the caller hears
// of it; at once, the caller gets the exception and the same new design.
TEST_F(DesignSlicesTest, ALoadThatFailsHalfWayLeavesANewDesign)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    const std::size_t entities = doc()->entities().size();
    newDesign();
    std::size_t added = 0;
    SignalSaferGroup failing;
    failing.connectFunction(doc()->entityAdded, [&added, entities](HomeDocument*, HomeEntityBase*) {
        if (++added == entities / 2)
            throw std::runtime_error("planted fault");
    });
    const int liveBefore = HomeEntityBase::liveCount();

    std::optional<bool> read;
    ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), [&read](bool done) { read = done; }));
    tickUntil([&read] { return read.has_value(); });
    ASSERT_EQ(read, std::optional<bool>(false));
    EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore);
    expectANewDesign();

    added = 0;
    DesignFile file(path("design.homx"));
    EXPECT_THROW(doc()->load(file), std::runtime_error);
    EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore);
    expectANewDesign();

    added = entities;
    ASSERT_TRUE(doc()->load(path("design.homx")));
    EXPECT_EQ(doc()->entities().size(), entities);
}

// A New asked for while a failed load empties the document joins that emptying: each gives the
// document its defaults as it ends, and it has them once.
TEST_F(DesignSlicesTest, ANewJoiningTheEmptyingOfAFailedLoadLeavesOneNewDesign)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    newDesign();
    SignalSaferGroup failing;
    failing.connectFunction(doc()->entityAdded, [](HomeDocument*, HomeEntityBase*) {
        throw std::runtime_error("planted fault");
    });
    std::optional<bool> read;
    ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), [&read](bool done) { read = done; }));
    tickUntil([this] { return doc()->isBusy() && !doc()->isLoading(); });
    failing.clear();
    ASSERT_FALSE(read.has_value());
    bool emptied = false;
    doc()->startClear([&] {
        doc()->createDefaults();
        emptied = true;
    });
    tickUntil([&emptied] { return emptied; });
    EXPECT_EQ(read, std::optional<bool>(false));
    expectANewDesign();
}

// A design of many embedded files that nothing names: the engine's copy gets each file in a unit
// of the open and lets it go in a unit of the close, never a design's files in one step.
TEST_F(DesignSlicesTest, EachEmbeddedFileReachesTheEnginesCopyAndLeavesItInAUnitOfItsOwn)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    ZipArchive archive = ZipArchive::fromData(readFileBytes(path("design.homx")));
    constexpr int kUnnamed = 40;
    for (int i = 0; i < kUnnamed; ++i) {
        const QByteArray bytes = QByteArray::number(i);
        archive.addEntry(EmbedFileManager::kEntryPrefix + embedFileName(bytes, QStringLiteral("bin")), bytes);
    }
    ASSERT_TRUE(writeFileBytes(archive.toData(), path("files.homx")));
    newDesignInSlices();

    RecordingMirror mirror;
    int handled = 0;
    int most = 0;
    const auto tick = [&] {
        most = std::max(most, mirror.handled - handled);
        handled = mirror.handled;
    };
    std::optional<bool> read;
    ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("files.homx")), [&read](bool done) { read = done; }));
    tickUntil([&] {
        tick();
        return read.has_value();
    });
    ASSERT_EQ(read, std::optional<bool>(true));
    EXPECT_EQ(most, 1);
    const std::vector<EmbedFile*>& files = EmbedFileManager::instance().files();
    ASSERT_EQ(files.size(), std::size_t(3 + kUnnamed));
    for (const EmbedFile* file : files)
        EXPECT_EQ(mirror.files.value(file->name), file->data) << file->name.toStdString();

    most = 0;
    bool emptied = false;
    doc()->startClear([&emptied] { emptied = true; });
    tickUntil([&] {
        tick();
        return emptied;
    });
    EXPECT_TRUE(emptied);
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(mirror.files.isEmpty());
    EXPECT_TRUE(files.empty());
}

// A clear asked for while a design is opened in slices (a close, a New, another open) gives
// the open up where it stands: what it made ends in the clear's slices, an entity a unit,
// whether the document held it yet or not, and nothing of it stays; the open is never told.
TEST_F(DesignSlicesTest, AClearDuringAnOpenGivesItUpAndTakesWhatItMadeDownInSlices)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    const std::size_t entities = doc()->entities().size();
    newDesignInSlices();
    const int liveBefore = HomeEntityBase::liveCount();
    // The ticks a clear of the whole design opened takes.
    std::optional<bool> whole;
    ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), [&whole](bool done) { whole = done; }));
    tickUntil([&whole] { return whole.has_value(); });
    ASSERT_EQ(whole, std::optional<bool>(true));
    bool cleared = false;
    doc()->startClear([&cleared] { cleared = true; });
    const int wholeClear = tickUntil([&cleared] { return cleared; });
    doc()->createDefaults();
    symbols->loadEmbedSymbols(nullptr);

    struct Case {
        const char* when;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"while its files are read", [] { return !EmbedFileManager::instance().files().empty(); }},
        {"once every entity is made and one is in", [this] { return doc()->entities().size() == 1; }},
        {"once half of them are in", [&] { return doc()->entities().size() == entities / 2; }},
    };
    for (const Case& c : cases) {
        std::optional<bool> read;
        ASSERT_TRUE(doc()->startLoad(std::make_unique<DesignFile>(path("design.homx")), [&read](bool done) { read = done; }));
        tickUntil(c.reached);
        ASSERT_TRUE(c.reached()) << c.when;
        const std::size_t added = doc()->entities().size();

        bool emptied = false;
        doc()->startClear([&emptied] { emptied = true; });
        EXPECT_TRUE(doc()->isBusy()) << c.when;
        const int ticks = tickUntil([&emptied] { return emptied; });
        ASSERT_TRUE(emptied) << c.when;
        // Every entity made, in the document or not, took a tick of its own, as in a clear of
        // the whole design.
        if (added > 0) {
            EXPECT_EQ(ticks, wholeClear) << c.when;
        }
        EXPECT_FALSE(read.has_value()) << c.when;
        doc()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
        EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore) << c.when;
        expectANewDesign();
    }
}

} // namespace

namespace {

// Runs the ticks and the event queue, where a save's worker hands its outcome over, until
// `done` holds: how many ticks it took, or -1 past a minute, which only a fault reaches.
template <class Done> int tickAndWaitUntil(Done done)
{
    QElapsedTimer waited;
    waited.start();
    int ticks = 0;
    while (!done()) {
        if (waited.elapsed() > 60000)
            return -1;
        DeferredCallQueue::run();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ++ticks;
    }
    return ticks;
}

} // namespace

// A save in slices writes the file a save at once writes, an entity a slice, and the document
// is busy until it is told; nothing is written before then, and no second save starts.
TEST_F(DesignSlicesTest, ADesignSavedInSlicesIsTheFileASaveWritesAtOnce)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("at_once.homx")));

    std::optional<DesignSave::Outcome> told;
    ASSERT_TRUE(doc()->startSave(path("sliced.homx"), [&told](const DesignSave::Outcome& outcome) { told = outcome; }));
    EXPECT_TRUE(doc()->isBusy());
    EXPECT_FALSE(doc()->startSave(path("second.homx"), {}));
    EXPECT_FALSE(doc()->save(path("second.homx")));
    EXPECT_FALSE(QFile::exists(path("sliced.homx")));
    const int ticks = tickAndWaitUntil([&told] { return told.has_value(); });
    ASSERT_TRUE(told);
    EXPECT_GT(ticks, int(doc()->entities().size()));
    EXPECT_TRUE(told->written);
    EXPECT_FALSE(doc()->isBusy());
    EXPECT_EQ(readFileBytes(path("sliced.homx")), readFileBytes(path("at_once.homx")));
    EXPECT_FALSE(QFile::exists(path("second.homx")));
}

// A design that changes while it is written would be written half old, half new: the save is
// given up, and the file there stays as it was.
TEST_F(DesignSlicesTest, ADesignChangedWhileItIsSavedIsNotWritten)
{
    buildWholeDesign();
    ASSERT_TRUE(doc()->save(path("design.homx")));
    const QByteArray before = readFileBytes(path("design.homx"));
    auto* pillar = new HomePillar;
    doc()->addEntity(pillar);
    commands.push(new CreateEntityCommand(pillar, false));

    std::optional<DesignSave::Outcome> told;
    ASSERT_TRUE(doc()->startSave(path("design.homx"), [&told](const DesignSave::Outcome& outcome) { told = outcome; }));
    DeferredCallQueue::run();
    DeferredCallQueue::run();
    commands.undo();
    ASSERT_GE(tickAndWaitUntil([&told] { return told.has_value(); }), 0);
    EXPECT_FALSE(told->written);
    EXPECT_EQ(told->refused, DesignLimit::None);
    EXPECT_EQ(readFileBytes(path("design.homx")), before);
}
