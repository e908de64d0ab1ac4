#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <rapidxml.hpp>

class ZipArchive;
struct PictureSize;

// What one entity of a design holds weighs on the design beside its kind (DesignFile), in the
// same units of what a pillar costs opened and shown in 3D: a large area, power line, moulding
// profile or text, or a furniture object of many model parts, costs as much as thousands of
// pillars while its file stays small. Weighed from the entity's checked text and the part
// lists the archive holds, before anything is made.
class EntityHoldings {
public:
    // What an entity's items, counted as its loader reads them, weigh: `units` for every
    // `items` of them, and one more unit for every `perSquareUnit` of their count squared
    // (0: none), where the work they make grows with the square of their count.
    struct Items {
        const char* owner;       // the entity's class
        const char* const* path; // the elements down to the list, null-ended
        const char* item;        // the class of the items in the list
        std::size_t units;
        std::size_t items;
        std::size_t perSquareUnit;

        std::size_t unitsOf(std::size_t count) const
        {
            return count * units / items + (perSquareUnit ? count * count / perSquareUnit : 0);
        }
    };
    // The items of that class an owner keeps in a list, or null when it keeps none.
    static const Items* itemsOf(std::string_view owner, std::string_view item);
    // Bytes of a text's string that weigh a unit, and the most a text may hold: the plan lays
    // the whole string out and keeps its layout.
    static constexpr std::size_t kTextBytesPerUnit = 96;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    // Lines of a text that weigh a unit beside its bytes: the plan lays each line out on its
    // own, so that a text of thousands of short lines costs many times a text of one line of
    // the same bytes. Measured with DesignProbe (open, plan painted, shown in 3D) over 20 texts
    // of 32,768 lines and 20 of one line of the same bytes beside 20,000 pillars in the same
    // run: a line took the GUI thread 3.5 us, a 41st of a pillar's time, and 58 bytes, a
    // 290th of its memory.
    static constexpr std::size_t kTextLinesPerUnit = 32;
    // The lines of a text's UTF-8 string as the plan lays it out: one more than its line feeds
    // and line separators.
    static std::size_t textLines(std::string_view text);
    // Bytes of the other strings of an entity (every attribute's value) that weigh a unit.
    static constexpr std::size_t kStringBytesPerUnit = 8192;
    // What a furniture object's custom model weighs: each part is an engine entity and a node,
    // and each sub-mesh of its mesh a sub-entity with a material of its own; a part of one
    // sub-mesh takes 0.8 of a pillar's memory but twice its time of the GUI thread to build,
    // which weighs more here, as a model's parts are all built at once.
    static std::size_t modelUnits(std::size_t parts, std::size_t subMeshes) { return (4 * parts + 6 * subMeshes) / 5; }

    // The bytes of the design's embedded file of that name (a part list, a mesh, a picture),
    // empty when it has none.
    using EmbeddedFiles = std::function<QByteArray(const QString& name)>;
    // The strokes (DxfSymbol::strokeCount) of the drawing the design embeds for a symbol URL,
    // 0 when it embeds none: the shipped symbols are small drawings, the same in every design.
    using SymbolDrawings = std::function<std::size_t(const QString& url)>;
    // What a furniture object's embedded symbol drawing weighs: read and made into paths once
    // (symbolDrawingUnits), and drawn into a picture of the plan view once for each size and
    // turn objects show it at (symbolPictureUnits); each object then draws that picture.
    static std::size_t symbolDrawingUnits(std::size_t strokes);
    static std::size_t symbolPictureUnits(std::size_t strokes);

    // What is made once however many entities use it (a picture decoded, a mesh read): its
    // units count once per design, with the first entity that uses it.
    struct Shared {
        QString key; // the same key for the same work
        std::size_t units = 0;
    };
    // What one entity weighs: its own units, and the shared work it uses.
    struct Weight {
        std::size_t own = 0;
        std::vector<Shared> shared;
    };

    // What a picture a material names as a texture weighs, from the size its header declares:
    // the engine makes one texture of it, at most kMaxTextureSide pixels a side
    // (textureSizeOf), with its mipmaps, for every material that names it. Measured with the
    // program (DesignProbe) on designs of 64 pillars each naming a picture of its own, 256,
    // 512, 1024 and 2048 pixels square (and 4096, made 2048), against 64 and 20,000 plain
    // pillars in the same run (Mesa's software renderer, the machine at load 35-40): a
    // picture adds 0.67, 2.4, 9.1 and 23.7 MiB to the peak memory (6 to 11 bytes a pixel: the
    // texture's 4 and a third more for its mipmaps, and what the decode and the driver keep)
    // and 16 to 120 ms of the GUI thread as it arrives (its upload, its mipmaps and the frame
    // it asks for), where a pillar adds 13.4 KiB and 0.10-0.14 ms. The larger share, memory
    // with a quarter more, is 160, 233, 871 and 2,281 pillars, which kPictureUnits for the
    // picture and a unit for every kTexturePixelsPerUnit pixels of its texture fit by least
    // squares, within a fifth. The decode itself runs on a worker thread.
    static std::size_t pictureUnits(const PictureSize& declared);
    static constexpr std::size_t kPictureUnits = 175;
    static constexpr std::size_t kTexturePixelsPerUnit = 1960;
    // The shared work of an embedded picture of that name and those bytes: nothing when the
    // engine would refuse it (no declared size, or one above the texture limits), as it then
    // shows an untextured surface.
    static std::optional<Shared> pictureWeight(const QString& name, const QByteArray& bytes);

    // The archive holds the part lists and meshes the objects' custom models name; drawings
    // tells the symbol drawings the design embeds (none weighed without it).
    explicit EntityHoldings(const ZipArchive& archive, SymbolDrawings drawings = {});
    explicit EntityHoldings(EmbeddedFiles embedded, SymbolDrawings drawings = {});
    EntityHoldings(const EntityHoldings&) = delete;
    EntityHoldings& operator=(const EntityHoldings&) = delete;

    // What the entity of this element holds. The element's names and values may run on past
    // their sizes (they are not cut off by a NUL).
    Weight weigh(const rapidxml::xml_node<>& entity);
    // The units the entity adds to the design's entities weighed before it through this
    // object: its own, and the shared work none of them used.
    std::size_t unitsOf(const rapidxml::xml_node<>& entity);
    // Of the units unitsOf counted so far, those of pictures.
    std::size_t pictureUnitsCounted() const { return m_pictureUnitsCounted; }

private:
    struct Model {
        std::size_t parts = 0;
        std::size_t subMeshes = 0;
    };
    // The parts a custom model of that name makes and their meshes' sub-meshes (at least one
    // for each part).
    Model model(const QString& name);
    std::size_t subMeshes(const QString& mesh);

    // The pictures the element and what it holds name as textures, each once.
    void addPictures(const rapidxml::xml_node<>& element, std::vector<Shared>& shared);
    // The units of the object's embedded symbol drawing.
    void weighSymbol(const rapidxml::xml_node<>& object, Weight& weight) const;

    EmbeddedFiles m_embedded;
    SymbolDrawings m_drawings;
    QHash<QString, std::optional<Shared>> m_pictures;
    std::size_t m_pictureUnitsCounted = 0;
    // The shared work counted so far by unitsOf.
    QSet<QString> m_counted;
    // By embedded file name: what is counted once serves every object that names it.
    QHash<QString, Model> m_models;
    QHash<QString, std::size_t> m_subMeshes;
};
