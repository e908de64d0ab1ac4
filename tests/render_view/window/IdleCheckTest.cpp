#include "support/IdleFrames.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QRegion>

namespace {

// A view that draws on its own now and then, and a window system that exposes it in bursts.
struct Pattern {
    const char* name;
    int strayEvery; // ticks between frames nothing asked for; 0: none
    int burstEvery; // ticks between bursts of exposes; 0: none
    int burstSize; // exposes in a burst, a few milliseconds apart
    bool passes;
};

// Runs the pattern's ticks: a burst of exposes asks for one frame, drawn at the next tick, as
// the engine draws once for any number of exposes before a tick.
class PlayedPattern
{
public:
    PlayedPattern(QWindow* window, const Pattern& pattern) : m_window(window), m_pattern(pattern) {}

    void runTicks(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            ++m_tick;
            if (m_exposed || (m_pattern.strayEvery && m_tick % m_pattern.strayEvery == 0))
                frames.emit(0.016f);
            m_exposed = false;
            if (m_pattern.burstEvery && m_tick % m_pattern.burstEvery == 0) {
                for (int e = 0; e < m_pattern.burstSize; ++e) {
                    QExposeEvent expose{QRegion(0, 0, 10, 10)};
                    QCoreApplication::sendEvent(m_window, &expose);
                }
                m_exposed = true;
            }
        }
    }

    Signal<void(float)> frames;

private:
    QWindow* m_window;
    const Pattern& m_pattern;
    int m_tick = 0;
    bool m_exposed = false;
};

} // namespace

// The idle check must keep its power against a window system that exposes the view in bursts,
// as another window uncovering it twice within a few milliseconds does: a redraw every 1.2 s
// (77 ticks) fails it however many exposes come, while every frame an expose asked for passes.
TEST(IdleCheck, OnlyAFrameAfterAnExposeIsExcused)
{
    const Pattern patterns[] = {
        {"left alone", 0, 0, 0, true},
        {"each burst of exposes drawn once", 0, 15, 2, true},
        {"each expose drawn", 0, 15, 1, true},
        {"a stray frame every 77 ticks", 77, 0, 0, false},
        {"a stray frame every 77 ticks amid bursts of two exposes", 77, 15, 2, false},
        {"a stray frame every 77 ticks amid bursts of five exposes", 77, 6, 5, false},
        {"a frame at every tick", 1, 0, 0, false},
    };
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        QWindow window;
        PlayedPattern played(&window, pattern);
        EXPECT_EQ(bool(staysIdle(&window, played.frames, [&](int ticks) { played.runTicks(ticks); })), pattern.passes);
    }
}
