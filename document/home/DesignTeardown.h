#pragma once

#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

class HomeDocument;
class HomeDesignLayer;
class HomeEntityBase;

// A document emptied a unit of work at a time: what the views hand over as the document
// announces the clearing (their part of every entity, taken down before any entity ends),
// each entity, the environment, each top-level layer with its subtree, then each embedded
// file. Done in slices across application ticks (TickSlices) no step of the GUI thread ends
// a whole large design; done at once (finish) it is the same teardown. `done` is told once the
// document is empty. A unit that throws is stopped at its tick's boundary and the rest still
// comes.
class DesignTeardown : public TickSlices::Job {
public:
    using Step = std::function<bool()>;

    DesignTeardown(HomeDocument& document, std::function<void()> done);

    // Announces the clearing, drops the history and takes the entities off the document's list;
    // `made`, entities a load given up made and never added, end with them.
    void begin(std::vector<HomeEntityBase*> made);
    // A step run before any entity ends, a unit per call, until it returns false.
    void addFirst(Step step);
    bool doUnit() override;
    bool isUnderWay() const { return m_stage != Stage::Ended; }

private:
    enum class Stage { Views, History, Entities, Environment, Layers, EmbeddedFiles, Ended };

    HomeDocument& m_document;
    std::function<void()> m_done;
    Stage m_stage = Stage::Views;
    std::deque<Step> m_first;
    // Checked before each one's turn: ending one entity may end another of the list.
    std::vector<WeakRef<HomeEntityBase>> m_entities;
    std::vector<HomeDesignLayer*> m_layers;
    std::size_t m_next = 0;
};
