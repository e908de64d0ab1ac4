#pragma once

#include "foundation/WorkerResults.h"

#include <QImage>
#include <QThreadPool>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// Pictures of symbol drawings made on worker threads: a drawing of many thousand strokes
// takes a painter up to seconds, which neither a paint nor any other step of the GUI thread
// waits for. Each picture is made by what its asker hands over, which holds what it draws
// (a drawing's geometry shared with the worker, never the drawing, which may end meanwhile),
// and comes back to the GUI thread one per turn of its event loop. Dropping the work asked
// for so far stops a worker between a drawing's paths of strokes (SymbolStrokes), a small
// part of a second, and hands nothing of it over. GUI thread only, but for the making.
class SymbolPictureWork {
public:
    struct Picture {
        QImage image; // null: it could not be made
        // How much smaller than on the device the picture was made.
        double shrink = 1;
    };
    // Makes a picture on a worker. `current` turns false once the work is dropped: asked
    // between a drawing's paths, it stops the making, which then gives none.
    using Make = std::function<std::optional<Picture>(const std::function<bool()>& current)>;
    // Told on the GUI thread of each picture made and not dropped, with the number ask gave.
    using Deliver = std::function<void(std::uint64_t request, Picture picture)>;

    // `where` names the hand-over (EventBoundary); `workers` pictures are made at a time.
    SymbolPictureWork(const char* where, int workers, Deliver deliver);
    // Drops the work and waits for the pictures being made to stop.
    ~SymbolPictureWork();
    SymbolPictureWork(const SymbolPictureWork&) = delete;
    SymbolPictureWork& operator=(const SymbolPictureWork&) = delete;

    // Asks for a picture; the number it is delivered with.
    std::uint64_t ask(Make make);
    // Nothing asked for so far is made or delivered.
    void dropAll();
    // Waits for the pictures being made and delivers them.
    void finish();

    // How many pictures have been made so far, each walking a whole drawing.
    std::size_t made() const { return m_made; }

private:
    struct Made {
        std::uint64_t request;
        std::uint64_t generation;
        Picture picture;
    };
    // Delivers the first picture made; false when none was.
    bool handOver();

    Deliver m_deliver;
    std::uint64_t m_lastRequest = 0;
    // Moves on as the work asked for so far goes stale.
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<std::size_t> m_made{0};
    WorkerResults<Made> m_ended;
    // Last, so that it ends first: its running jobs still put what they made.
    QThreadPool m_workers;
};
