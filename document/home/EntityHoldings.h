#pragma once

#include "document/home/MeshFileCounts.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolPictureSize.h"
#include "foundation/geometry/Vector2.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <rapidxml.hpp>

struct PictureSize;

// What one entity of a design holds weighs on the design beside its kind (DesignFile), in the
// same units of what a pillar costs opened and shown in 3D: a large area, power line, moulding
// profile or text, or a custom model of many parts or triangles, costs as much as thousands of
// pillars while its file stays small. Weighed from the entity's checked text and the part
// lists and mesh files the archive holds, before anything is made.
class EntityHoldings {
public:
    // What an entity's items, counted as its loader reads them, weigh: `units` for every
    // `items` of them. Past `most` of them (0: no bound) the entity alone weighs more than a
    // design may hold.
    struct Items {
        const char* owner;       // the entity's class
        const char* const* path; // the elements down to the list, null-ended
        const char* item;        // the class of the items in the list
        std::size_t units;
        std::size_t items;
        std::size_t most;

        std::size_t unitsOf(std::size_t count) const;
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
    // What the fonts texts ask for weigh together, n distinct ones (a family at a pixel size,
    // HomeText::storedFont): the plan resolves each once for every text in it and keeps it
    // while they are shown. Qt's font cache looks at every font it keeps as it adds one, so
    // that the n-th costs in proportion to n: measured with DesignProbe (open, plan painted,
    // shown in 3D) over 1,000 to 6,000 texts each at a pixel size of its own against the same
    // texts in one font and 20,000 pillars in the same run, at load 25, fonts added 0.45 ms a
    // font at 2,000, 0.5 ms at 3,000 and 1.9 ms at 6,000, and 3.6 KiB each, where a pillar
    // took 0.1 ms and 14 KiB. The first font is part of what a
    // text's own unit was measured with; each further one weighs kFontUnits, so that a design
    // asks for at most 1,501, the last of which costs about a tenth of its weight.
    static constexpr std::size_t kFontUnits = 100;
    static std::size_t fontUnits(std::size_t fonts) { return fonts > 1 ? (fonts - 1) * kFontUnits : 0; }
    // Whether the shared work of that key is a font: its units are fontUnits of how many the
    // design asks for, not its own.
    static bool isFont(const QString& key);
    // Bytes of the other strings of each element of an entity, together as a save writes them,
    // that weigh a unit:
    // measured with the calibration (bench_design_weights, three runs), 4 KiB of a reflection
    // cube's name took the program 0.7 to 1.3 of a pillar's processor time and 0.44 of its
    // memory (8 KiB, the unit before, about twice a pillar's time).
    static constexpr std::size_t kStringBytesPerUnit = 4096;
    // What a custom model weighs (a furniture object's, a lamp's, a point light's): each part is
    // an engine entity and a node, and each sub-mesh of its mesh a sub-entity with a material of
    // its own; a part of one sub-mesh takes 0.8 of a pillar's memory but twice its time of the
    // GUI thread to build, which weighs more here, as a model's parts are all built at once.
    static std::size_t modelUnits(std::size_t parts, std::size_t subMeshes) { return (4 * parts + 6 * subMeshes) / 5; }
    // What its parts draw in every frame (MeshFileCounts::drawn of each part's mesh, summed), and
    // what reading a mesh file costs, once however many parts and objects show it. Measured with
    // DesignProbe (the GUI thread's time from the open to the first 3D frame, the wall time of a
    // redraw, the peak memory) over one object of 1 to 30 parts of meshes of 200,000 and 500,000
    // triangles against pillars and an empty design in the same run, on a machine at load 37:
    // a triangle a part draws took 230 to 370 ns of the first frame and 75 to 250 ns of every
    // redraw (a pillar 120 to 140 us of the first frame, its redraw too little to measure), so
    // that a unit of them, 57 triangles, costs a sixth of a pillar's first frame and 4 to 14 us
    // a redraw: 16 parts of 500,000 triangles, the most a design holds, took 2.5 s to the first
    // frame and 1.5 s a redraw at load 30. Reading a mesh of 14 MB of vertices and indices took 0.7 s and
    // 49 MiB: 2.4 KB a pillar's time, 5 KB its memory.
    static std::size_t drawnUnits(std::size_t drawn) { return drawn / kDrawnPerUnit; }
    static std::size_t meshReadUnits(std::size_t dataBytes) { return dataBytes / kMeshBytesPerUnit; }
    static constexpr std::size_t kDrawnPerUnit = 200;
    static constexpr std::size_t kMeshBytesPerUnit = 2048;
    // The most one model may weigh by its parts, their sub-meshes and the reading of its meshes,
    // whatever room the design leaves: the 3D view builds a model, and reads the meshes it names,
    // in one piece of the GUI thread. 15,000 parts of one sub-mesh (30,000 units) took 2.1 s of
    // it at load 37 and kept the event loop waiting 2.9 s.
    static constexpr std::size_t kMaxModelUnits = 30000;

    // What the size of a solid (a pillar, a furniture object, a wall, a floor, a ceiling)
    // weighs: 1, within its kind's own weight, for a box (width, depth and height, metres) no
    // larger than its kind's usual one shows. It draws its top and its sides over whatever
    // stands behind them in every frame it is in view, and the sun's shadow map draws them
    // again; an object draws the picture of its symbol over its footprint in the plan as well:
    // one as wide as a room covers the view as hundreds of ordinary ones do, and 1,500 pillars of 10 km stacked where the camera looks
    // took 18 s a frame, 3,000 objects of 10 km 17.5 s a repaint of the plan. Measured with
    // DesignProbe over 150 pillars stacked in view against as many of 0.4 m in the same run
    // (Mesa's software renderer, load 25): a pillar of 5 m added 3.9 ms to a redraw, of 10 m
    // 5.7 ms, of 20 m 9.6 ms and of 10 km 11 ms, the whole view, where an ordinary pillar's
    // unit costs 0.1 to 0.2 ms of the GUI thread in all. The same over 150 objects of a
    // drawing of 1 m shown at 10 m, 100 m and 10 km against as many at 1 m, two runs at load
    // 14: an object of 10 m added 7.2 to 7.9 ms of processor time to a redraw and 0.07 ms to
    // a repaint of the plan, of 100 m 12 to 13 ms and 0.7 to 1.1 ms, of 10 km 10 to 12.5 ms
    // and 5.4 to 6.1 ms. It weighs a unit more for every kShownSurfacePerUnit of what it shows
    // from above and from a corner (its top and two sides) beyond what the usual one shows.
    struct Shown {
        double width;
        double depth;
        double height;
    };
    static std::size_t sizeUnits(const Shown& shown, const Shown& usual);
    static constexpr double kShownSurfacePerUnit = 1.0;
    // A pillar stands as high as the walls; the usual one is HomePillar::defaultSize.
    static constexpr double kPillarHeight = 3.0;
    // An object shows its symbol's drawing at its scale across the plan, and in 3D its model,
    // as large as the drawing, at the same scale and stood up at its scale up. A model at a
    // scale up of 1 stands at most as high as the tallest shipped one, a wardrobe of 2 m (an
    // imported drawing's model is 1 m high); the usual object is as large as the largest
    // shipped ones, a double bed of 1.8 m by 2 m or that wardrobe.
    static constexpr double kObjectHeight = 2.0;
    static constexpr Shown kUsualObject = {2.0, 2.0, kObjectHeight};
    // A wall shows its length and thickness, as high as every wall (HomeWall::kBoxHeight); a
    // floor the box of its corners, and its ceiling over it the same; a ceiling element its
    // box. The usual ones are those of a hall: walls of 40 m, 0.3 m thick, a floor and ceiling
    // elements of 20 m a side, these 0.5 m high, so that a house's weigh their kinds alone,
    // and walls, floors and ceilings of 10 km weigh as many pillars as their surface holds
    // square metres, or more than a design may hold.
    static const Shown kUsualWall;
    static constexpr Shown kUsualFloor = {20.0, 20.0, 0.0};
    static constexpr Shown kUsualCeiling = {20.0, 20.0, 0.5};

    // The bytes of the design's embedded file of that name (a part list, a mesh, a picture),
    // empty when it has none.
    using EmbeddedFiles = std::function<QByteArray(const QString& name)>;
    // The drawing the plan shows for a symbol URL, as its weight needs it: its strokes
    // (DxfSymbol::strokeCount), its box in drawing units, and whether the design embeds it
    // (read with each design) or it is shipped with the program; nullopt for a URL of no
    // drawing.
    struct SymbolDrawing {
        std::size_t strokes = 0;
        Vector2 box;
        bool embedded = false;
    };
    using SymbolDrawings = std::function<std::optional<SymbolDrawing>(const QString& url)>;
    // What a furniture object's symbol drawing weighs: an embedded one is read and made into
    // paths once (symbolDrawingUnits), and every drawing is drawn into a picture of the plan
    // view once for each size objects show it at (symbolPictureUnits, by the picture's pixels
    // and its strokes times pixels at the view's closest, symbolPicture::closest); each object
    // then draws that picture, turned its own way.
    static std::size_t symbolDrawingUnits(std::size_t strokes);
    static std::size_t symbolPictureUnits(std::size_t strokes, const symbolPicture::Closest& picture);
    static constexpr std::size_t kSymbolPicturePixelsPerUnit = 3600;
    static constexpr double kSymbolPictureStrokePixelsPerUnit = 3000;
    // The drawings the library will answer with once a design is in: the shipped drawings of
    // the library (ISymbolManager::shippedDrawings), and for other URLs those the design's
    // "embedSymbols" element holds (the element asked for once, when a drawing is first
    // weighed), each read as the open reads it the first time it is asked for. Asks nothing of
    // the library itself, so that a design file is weighed on any thread.
    static SymbolDrawings storedDrawings(std::function<const rapidxml::xml_node<>*()> embedSymbols,
                                         std::shared_ptr<const ISymbolManager::ShippedDrawings> shipped);
    // The drawings the library holds now, embedded and shipped.
    static SymbolDrawings libraryDrawings();

    // What is made once however many entities use it (a picture decoded, a mesh read, keyed by
    // its embedded file's name): its units count once per design, with the first entity that
    // uses it.
    struct Shared {
        QString key; // the same key for the same work
        std::size_t units = 0;
    };
    // What one entity weighs: its own units, and the shared work it uses.
    struct Weight {
        std::size_t own = 0;
        std::vector<Shared> shared;
    };

    // What a design holds beside its entities costs whether anything shows it or not, and
    // weighs in the same units: each embedded symbol entry (its drawing read, an item of the
    // symbol browser, its element written as the editor weighs the design) and each child layer
    // (an entity of the layer tree, and an item of the layer manager; the top-level layers are
    // every design's) of "main.xml" whose root is given, own units, and each embedded drawing's
    // strokes as the shared work of the objects that show it. Counted from the elements as a
    // save writes them, so that the reader and the editor weigh one design alike.
    // Measured with DesignProbe (open, plan painted, shown in 3D) over 80,000 empty embedded
    // symbols and 80,000 child layers beside a pillar against 5,000 pillars in the same run
    // (bench_design_weights, at load 13): an entry took the GUI thread 36 us, a third of a
    // pillar's 110 us, and 2.1 KiB, a ninth of its memory; a layer 0.7 KiB, a 27th of a
    // pillar's memory, and too little time to tell from the run's noise, which 199,900 layers
    // alone put at 6 to 10 us each (1.2 to 2 s to open), and as much again for its item in the
    // layer manager once that is shown (a tree of 200,000 layers made in 1.8 to 3.4 s at load
    // 20-25): a sixth of a pillar's time together.
    static Weight outlineWeight(const rapidxml::xml_node<>* root);
    static constexpr std::size_t kSymbolEntriesPerUnit = 3;
    static constexpr std::size_t kLayersPerUnit = 6;
    // Each embedded file the open takes (the archive's entries under "embed/" that are named
    // by their digests, whether a part names them or not) is kept and mirrored for the engine,
    // which indexes it: 60,000 files that no part names took the open 1.05 s, 17 us each, a sixth of
    // a pillar's time.
    static std::size_t embeddedFileUnits(std::size_t files) { return files / kEmbeddedFilesPerUnit; }
    static constexpr std::size_t kEmbeddedFilesPerUnit = 6;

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

    // The embedded files hold the part lists and meshes the objects' custom models name;
    // drawings tells the symbol drawings the design embeds (none weighed without it).
    explicit EntityHoldings(EmbeddedFiles embedded, SymbolDrawings drawings = {});
    EntityHoldings(const EntityHoldings&) = delete;
    EntityHoldings& operator=(const EntityHoldings&) = delete;

    // What the entity of this element holds, its strings' units given: those of what a save
    // writes of them (SavedSize::stringUnits). The element's names and values may run on past
    // their sizes (they are not cut off by a NUL).
    Weight weigh(const rapidxml::xml_node<>& entity, std::size_t stringUnits);
    // The attribute of an entity of the class that weighs apart from its other strings (a
    // text's string), or none.
    static std::string_view stringApart(std::string_view owner);
    // What the custom model of that part list weighs on the entity that shows it (beside the
    // entity's kind), the reading of its meshes as shared work keyed by the mesh files' names.
    Weight modelWeight(const QString& partList);
    // The units an entity weighed adds to the design's entities weighed before it through this
    // object: its own, and the shared work none of them used.
    std::size_t unitsOf(const Weight& weight);
    // Of the units unitsOf counted so far, those of pictures.
    std::size_t pictureUnitsCounted() const { return m_pictureUnitsCounted; }
    // The distinct fonts unitsOf counted so far.
    std::size_t fontsCounted() const { return m_fontsCounted; }

private:
    struct Model {
        std::size_t parts = 0;
        std::size_t subMeshes = 0;
        std::size_t drawn = 0;
        std::vector<Shared> meshReads;
    };
    // The parts a custom model of that name makes, their meshes' sub-meshes (at least one for
    // each part) and what they draw, and the reading of each mesh they name.
    const Model& model(const QString& name);

    // The key of the shared work of reading the embedded drawing of that URL.
    static QString symbolDrawingKey(const QString& url);
    // The pictures the element and what it holds name as textures, each once.
    void addPictures(const rapidxml::xml_node<>& element, std::vector<Shared>& shared);
    // The units of the object's symbol drawing, of its picture in the plan and of the size the
    // object shows them at.
    void weighSymbol(const rapidxml::xml_node<>& object, Weight& weight) const;

    EmbeddedFiles m_embedded;
    SymbolDrawings m_drawings;
    QHash<QString, std::optional<Shared>> m_pictures;
    std::size_t m_pictureUnitsCounted = 0;
    std::size_t m_fontsCounted = 0;
    // The shared work counted so far by unitsOf.
    QSet<QString> m_counted;
    // By embedded file name: what is counted once serves every object that names it.
    QHash<QString, Model> m_models;
    QHash<QString, MeshFileCounts> m_meshes;
};
