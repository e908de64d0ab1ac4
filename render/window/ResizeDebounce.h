#pragma once

#include <QSize>
#include <optional>

// Keeps the render window from being rebuilt on every step of an interactive resize: the
// view's size is checked every 100 ms, and the render window follows once no resize came
// for more than a second (on the eleventh check after the last resize).
class ResizeDebounce {
public:
    static constexpr int StepMs = 100;

    // A resize event of the view; true on the first, which is taken as applied and should
    // start the checks.
    bool resized(const QSize& size);
    // One check. The view size the render window should now follow, if any; a size it
    // already has (render window + 2 each way) is marked applied without one.
    std::optional<QSize> step(const QSize& renderWindowSize);
    // The pending size without the wait, for a change made in one step (the view moved into
    // another window): no drag follows it, so nothing is gained by holding the old size.
    std::optional<QSize> settle(const QSize& renderWindowSize);

private:
    QSize m_applied;
    QSize m_pending;
    bool m_first = true;
    int m_quietMs = 0;
};
