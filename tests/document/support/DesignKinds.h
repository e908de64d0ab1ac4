#pragma once

#include "document/home/DesignFile.h"
#include "document/storage/ZipArchive.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Every kind of thing a design file can hold, each with a writer of designs that hold a chosen
// amount of it: the entity kinds (the top-level entities and the doors and windows of walls)
// and what entities hold (points, joints, material lists, model parts and sub-meshes, symbol
// drawings and their pictures, texts' bytes, lines and fonts, other strings), and what the
// design holds beside its entities (embedded symbols no object shows, layers, embedded files
// no part names). A design of a kind is sized by the design file's own check: built, weighed
// as opening weighs it, and its amount adjusted until it weighs what is asked. The calibration
// benchmark measures what each kind costs per unit; the table test checks that each is weighed
// at all.
namespace designKinds {

// The parts of a design's "main.xml" that a kind writes, and the files it embeds.
struct Design {
    QByteArray entities; // the children of "entities"
    QByteArray embedSymbols; // the children of "embedSymbols"
    QByteArray layers; // the child layers of the top-level layer 100
    std::vector<ZipEntry> files; // named "embed/..."

    QByteArray mainXml() const;
    // The ".homx" file; false when it could not be written.
    bool save(const QString& path) const;
    // This design's entities and files followed by the other's (whose save ids must differ).
    Design& operator+=(const Design& other);
};

struct Kind {
    const char* name; // one word
    // What the check refuses a design as when one more of the kind takes it past the limit:
    // too many entities, or, where the entities hold what weighs (a power line's points, a
    // moulding's profile), or the kind is what they hold, holding too much.
    DesignFile::Refusal over;
    // The design holding `count` of the kind (entities, or items in all, spread over as few
    // owners as hold them), or, bare, the same design without them: what carries them.
    std::function<Design(std::size_t count, bool bare)> write;
    // How many of the kind its bare design holds all the same, when it holds that many: what a
    // design of any number holds once (the reflection cubes that hold a captured map).
    std::size_t bareItems = 0;
};

// A test of a kind names its kind.
void PrintTo(const Kind& kind, std::ostream* out);

// Pillars first: the unit the others are measured in.
const std::vector<Kind>& kinds();
const Kind* findKind(const std::string& name);

// Pillars with save ids of their own, to fill a design with.
Design pillars(std::size_t count);

// The units the design file's check counts for the design, shared work once; nullopt when its
// "main.xml", as it is or as a save writes it, is beyond the reader's other limits (size,
// elements, attributes).
std::optional<std::size_t> designUnits(const Design& design);

struct Sized {
    std::size_t count = 0;
    std::size_t units = 0; // at most the units asked
    std::size_t unitsOver = 0; // of one more, more than those asked
    std::size_t bareUnits = 0;
};
// The most of the kind whose design weighs at most `units`. Fails, saying why in `why`, when the
// kind does not carry the weight: when no amount of it makes the design weigh that much before
// the reader's other limits refuse the file, or when it weighs less than half of its design.
std::optional<Sized> sizeTo(const Kind& kind, std::size_t units, std::string* why);
// How many of the kind the sized design holds beyond its bare design.
std::size_t itemsBeyondBare(const Kind& kind, const Sized& sized);

} // namespace designKinds
