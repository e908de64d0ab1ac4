#pragma once

#include "document/home/DesignLimit.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class EntityBase;
class HomeDocument;

// The design written to its ".homx" file without holding the GUI thread for long: "main.xml"
// written an entity a unit at a time in slices of the application's ticks (TickSlices), then,
// on a worker thread, put together, deflated, read back as an open reads it (DesignFile) and
// written through a temporary file that replaces the file there only once it is whole. A file
// the open would refuse is not written, and the file there stays as it was. Until it is done
// the design must not change: whoever starts it holds the user's input back; a change made all
// the same (the history moved, an entity ended) gives the save up, writing nothing.
//
// `done` is told the outcome on the GUI thread, as an entry of its own from the event loop once
// the worker is done, or at once by saveHere. Ending the save before then waits for the worker
// and tells `done` nothing. Made and ended on the GUI thread, with an application object.
class DesignSave : public TickSlices::Job {
public:
    struct Outcome {
        bool written = false;
        // The limit the file would pass (DesignLimit::Unreadable: it would not read back as a
        // design), when that kept it from being written.
        DesignLimit refused = DesignLimit::None;
        // Memory ran out as the file was made.
        bool outOfMemory = false;
    };
    using Done = std::function<void(const Outcome&)>;

    DesignSave(HomeDocument& document, const QString& path, Done done);
    ~DesignSave() override;

    bool doUnit() override;
    // Started and not yet done.
    bool isUnderWay() const { return m_stage != Stage::Ended; }
    // Does the whole save on this thread, the worker's part too, and tells `done`.
    void saveHere();

    struct Written;

private:
    enum class Stage { Numbering, Entities, Outline, Writing, Ended };

    void step();
    // Whether the design changed since the save began (its history moved, an entity ended):
    // the text would be nothing sound.
    bool designChanged() const;
    void startWorker();
    // Ends the save with the outcome, and tells `done`.
    void handOver(const Outcome& outcome);

    HomeDocument& m_document;
    QString m_path;
    Done m_done;
    Stage m_stage = Stage::Numbering;
    bool m_here = false;
    std::vector<WeakRef<EntityBase>> m_entities;
    std::size_t m_next = 0;
    unsigned m_changeCount = 0;
    std::unique_ptr<Written> m_written;
    struct HandOver;
    std::shared_ptr<HandOver> m_handOver;
    std::thread m_worker;
};
