#pragma once

#include "foundation/SaveIdMap.h"
#include "foundation/TickSlices.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class DesignFile;
class HomeDocument;
class HomeEntityBase;

// A design file, found readable, read into a document that holds only its defaults, a unit of
// work at a time: the embedded files, the embedded symbols, each entity made from its part of
// the text, each entity's references, the layers, each entity added (the views then make their
// part of it), the environment. Done in slices across application ticks (TickSlices) no step
// of the GUI thread holds the whole design; done at once (finish) it is the same load.
//
// Until it is done the document is not whole: nothing may edit or save it. A unit that
// throws ends the load: the entities it made leave, the document is emptied back to its
// defaults, and `done` is told false once it is; the exception goes on to the caller's
// boundary. `done` is told true once the design is in.
class DesignLoad : public TickSlices::Job {
public:
    using Done = std::function<void(bool read)>;

    // The file must outlive the load when it is not handed over.
    DesignLoad(HomeDocument& document, DesignFile& file, Done done);
    DesignLoad(HomeDocument& document, std::unique_ptr<DesignFile> file, Done done);
    // A load left before it is done takes its entities away again (see abandon).
    ~DesignLoad() override;

    bool doUnit() override;
    // Under way: started and neither done nor failed.
    bool isUnderWay() const { return m_stage != Stage::Ended; }
    // Ends a load under way without a word to `done`: the entities not yet in the document
    // end, those in it stay for whoever empties it.
    void abandon();
    // The same, handing over the entities made and not yet in the document for whoever ends
    // them (a teardown in slices: a design may have made all of its entities by then).
    std::vector<HomeEntityBase*> giveUp();

private:
    enum class Stage { EmbeddedFiles, Symbols, Entities, References, Layers, Adding, Environment, Ended };

    void step();
    void fail();

    HomeDocument& m_document;
    std::unique_ptr<DesignFile> m_owned;
    DesignFile* m_file;
    Done m_done;
    Stage m_stage = Stage::EmbeddedFiles;
    std::size_t m_next = 0;
    // The entities made, with the part each came from; those from m_added on are not in the
    // document yet, and are ours.
    std::vector<HomeEntityBase*> m_loaded;
    std::vector<std::size_t> m_parts;
    std::size_t m_added = 0;
    SaveIdMap m_saveIds;
    // The document announced the adding (HomeDocument::loading) and has not ended it yet.
    bool m_adding = false;
};
