#include "render/engine/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A clock the test moves by hand; the pacer's frames are recorded.
struct FakeEngine
{
    uint64_t now = 1'000'000;
    std::vector<float> frames;
    FramePacer pacer{{[this] { return now; }, [this](float step) { frames.push_back(step); }}};

    // Ticks every ms milliseconds, with or without a frame wanted; returns the frames rendered
    // per tick.
    std::vector<int> run(int ticks, int ms, bool wanted = true)
    {
        std::vector<int> perTick;
        for (int i = 0; i < ticks; ++i) {
            now += uint64_t(ms) * 1000;
            const size_t before = frames.size();
            pacer.tick(true, wanted);
            perTick.push_back(int(frames.size() - before));
        }
        return perTick;
    }
};

} // namespace

TEST(FramePacerTest, HiddenViewRendersNothingAndTheFirstTickOnlyRecordsTheClock)
{
    FakeEngine engine;
    for (int i = 0; i < 5; ++i) {
        engine.now += 50'000;
        engine.pacer.tick(false, true);
    }
    EXPECT_TRUE(engine.frames.empty());
    // Shown again after a long hidden time: the first tick does not count that time.
    engine.now += 5'000'000;
    engine.pacer.tick(true, true);
    EXPECT_TRUE(engine.frames.empty());
    EXPECT_EQ(engine.run(1, 50), std::vector<int>{1});
}

TEST(FramePacerTest, EqualReadingsRenderNothing)
{
    FakeEngine engine;
    engine.pacer.tick(true, true);
    engine.pacer.tick(true, true);
    engine.pacer.tick(true, true);
    EXPECT_TRUE(engine.frames.empty());
}

TEST(FramePacerTest, SixteenMsTicksRenderEverySecondOrThirdTickWithTheFixedStep)
{
    FakeEngine engine;
    engine.pacer.tick(true, true);
    const std::vector<int> perTick = engine.run(60, 16);
    int gap = 0;
    for (int rendered : perTick) {
        ASSERT_LE(rendered, 1);
        ++gap;
        if (rendered) {
            EXPECT_TRUE(gap == 2 || gap == 3) << gap;
            gap = 0;
        }
    }
    // 960 ms at 33 ms a frame.
    EXPECT_EQ(engine.frames.size(), 29u);
    for (float step : engine.frames)
        EXPECT_FLOAT_EQ(step, 0.033f);
}

TEST(FramePacerTest, FiftyMsTicksRenderEveryTick)
{
    FakeEngine engine;
    engine.pacer.tick(true, true);
    EXPECT_EQ(engine.run(40, 50), std::vector<int>(40, 1));
}

TEST(FramePacerTest, AStallIsNotPaidBackFrameByFrame)
{
    FakeEngine engine;
    engine.pacer.tick(true, true);
    engine.run(10, 16);
    // Two seconds without a tick (a modal dialog); the pacer keeps at most two steps of it.
    const std::vector<int> afterStall = engine.run(1, 2000);
    EXPECT_EQ(afterStall, std::vector<int>{1});
    EXPECT_LE(engine.pacer.accumulated(), 0.034f);
    // Back at 16 ms ticks: frames come every second or third tick again at once, instead of
    // on every tick for the next minute.
    const std::vector<int> next = engine.run(6, 16);
    int frames = 0;
    for (int n : next)
        frames += n;
    EXPECT_LE(frames, 3);
}

TEST(FramePacerTest, AnIdleViewRendersNothingAndAChangeRendersAtOnce)
{
    FakeEngine engine;
    engine.pacer.tick(true, true);
    EXPECT_EQ(engine.run(120, 16, false), std::vector<int>(120, 0));
    EXPECT_LE(engine.pacer.accumulated(), 0.067f);
    // The time gathered while idle lets the first wanted frame come on the tick it is asked for.
    EXPECT_EQ(engine.run(1, 16), std::vector<int>{1});
    // Changes on every tick keep the pace.
    const std::vector<int> perTick = engine.run(30, 16);
    int frames = 0;
    for (int n : perTick)
        frames += n;
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
}

TEST(FramePacerTest, WhileWorkWaitsAFrameWaitsForFourTimesItsCostOfWork)
{
    // Each frame takes 400 ms of the clock; ticks come every 100 ms.
    FakeEngine engine;
    engine.pacer = FramePacer{{[&engine] { return engine.now; }, [&engine](float step) {
                                   engine.frames.push_back(step);
                                   engine.now += 400'000;
                               }}};
    engine.pacer.tick(true, true);
    auto framesIn = [&engine](int ticks, bool working) {
        int frames = 0;
        for (int i = 0; i < ticks; ++i) {
            engine.now += 100'000;
            const size_t before = engine.frames.size();
            engine.pacer.tick(true, true, working);
            frames += int(engine.frames.size() - before);
        }
        return frames;
    };
    // Work waiting: after a frame, the next comes once 1.6 s have passed since it ended.
    EXPECT_EQ(framesIn(1, true), 1);
    EXPECT_EQ(framesIn(15, true), 0);
    EXPECT_EQ(framesIn(1, true), 1);
    EXPECT_EQ(framesIn(32, true), 2);
    // Without work waiting the frames come on every tick again.
    EXPECT_EQ(framesIn(5, false), 5);
}

// The work a frame waits for is the GUI thread's: time the thread spent idle between the ticks,
// or that the machine gave others, is no work done. Frames of 400 ms; ticks every 100 ms, of
// which the thread works 50.
TEST(FramePacerTest, WhileWorkWaitsAFrameWaitsForTheThreadsOwnWork)
{
    FakeEngine engine;
    uint64_t work = 0;
    engine.pacer = FramePacer{{[&engine] { return engine.now; },
                               [&engine, &work](float step) {
                                   engine.frames.push_back(step);
                                   engine.now += 400'000;
                                   work += 100'000;
                               },
                               [&work] { return work; }}};
    engine.pacer.tick(true, true);
    auto framesIn = [&engine, &work](int ticks) {
        int frames = 0;
        for (int i = 0; i < ticks; ++i) {
            engine.now += 100'000;
            work += 50'000;
            const size_t before = engine.frames.size();
            engine.pacer.tick(true, true, true);
            frames += int(engine.frames.size() - before);
        }
        return frames;
    };
    // After a frame, the next comes once the thread has worked 1.6 s since it ended: 32 ticks.
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_EQ(framesIn(31), 0);
    EXPECT_EQ(framesIn(1), 1);
}

// Work that would rather leave a tick to a due frame asks first: the answer must be the tick's
// own, whatever the ticks' pace, the work waiting and the frames' cost.
TEST(FramePacerTest, WouldRenderForeseesWhatTheNextTickDoes)
{
    FakeEngine engine;
    engine.pacer = FramePacer{{[&engine] { return engine.now; }, [&engine](float step) {
                                   engine.frames.push_back(step);
                                   engine.now += 300'000;
                               }}};
    EXPECT_FALSE(engine.pacer.wouldRender()) << "before the first tick";
    engine.pacer.tick(true, true);
    EXPECT_FALSE(engine.pacer.wouldRender()) << "no time passed";
    const struct {
        int ms;
        bool working;
    } ticks[] = {{10, false}, {10, false}, {20, false}, {5, true},   {400, true}, {100, true}, {900, true},
                 {300, true}, {16, false}, {16, false}, {50, false}, {1, true},   {2000, true}};
    int rendered = 0;
    for (const auto& t : ticks) {
        engine.now += uint64_t(t.ms) * 1000;
        const bool foreseen = engine.pacer.wouldRender(t.working);
        const size_t before = engine.frames.size();
        engine.pacer.tick(true, true, t.working);
        const bool drawn = engine.frames.size() > before;
        EXPECT_EQ(foreseen, drawn) << "a tick after " << t.ms << " ms" << (t.working ? ", work waiting" : "");
        rendered += drawn;
    }
    // Both answers occur, or the table shows nothing.
    EXPECT_GT(rendered, 0);
    EXPECT_LT(rendered, int(std::size(ticks)));
}
