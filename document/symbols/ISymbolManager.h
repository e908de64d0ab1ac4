#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Vector2.h"

#include <QHash>
#include <QString>
#include <rapidxml.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class DxfSymbol;
class SymbolDefine;

// The symbol library: the symbols shipped in "/innersymbol/config.xml", the two built-in
// lamps, and the DXF drawings imported into the current design (saved with it). It answers
// a symbol URL with the drawing and, for shipped symbols, the 3D model and unified material,
// and it holds the symbol chosen in the symbol browser.
class ISymbolManager : public IService {
public:
    static constexpr const char* kServiceId = "e1J0AnzcZ6k=";
    static constexpr const char* kPointLightUrl = "/innersymbol/pointlight";
    static constexpr const char* kLampLightUrl = "/innersymbol/lamplight";

    // Reads the shipped library. A missing, empty or unreadable "config.xml" is logged and
    // leaves only the built-in lamps, with no current symbol.
    ISymbolManager();
    ~ISymbolManager() override;

    // The registered library, or null.
    static ISymbolManager* service();

    ISymbolManager(const ISymbolManager&) = delete;
    ISymbolManager& operator=(const ISymbolManager&) = delete;

    // The drawing of the first entry whose URL equals url exactly, or null.
    DxfSymbol* getSymbol(const QString& url) const;
    // The entry that owns the drawing, or null.
    SymbolDefine* findSymbolDefine(const DxfSymbol* symbol) const;
    // "resPath3d" and "unifiedMaterial" of the first entry with that URL that is not
    // embedded; empty when there is none.
    QString getResPath3d(const QString& url) const;
    QString getUnifiedMaterial(const QString& url) const;

    DxfSymbol* getCurrentSymbol() const { return m_currentSymbol; }
    // Stores the symbol and emits currentSymbolChanged, also when it did not change.
    void setCurrentSymbol(DxfSymbol* symbol);
    Signal<void(DxfSymbol*)> currentSymbolChanged;

    // Imports the DXF file at path as an embedded symbol of the design and returns its new
    // entry. A file that cannot be read, or whose drawing has no extent or is one that accept
    // refuses, is refused: nothing is added, the reason is logged and null is returned.
    SymbolDefine* importDxfSymbol(const QString& path, const std::function<bool(const DxfSymbol&)>& accept = {});
    // Takes the entry out of the library and destroys it with its drawing; a current symbol
    // that goes with it becomes null (announced). Entries not in the library are left alone.
    void removeSymbol(SymbolDefine* entry);
    // Takes the entry out of the library without ending it, for an undo step that may bring
    // it back, and returns its place; -1, with nothing done, for an entry not in the library.
    // A current symbol that goes with it becomes null (announced).
    int takeOut(SymbolDefine* entry);
    // Lists an entry taken out before at its place again (at the end when the list has
    // become shorter). The library owns it from then on.
    void putBack(SymbolDefine* entry, int place);

    // Appends one "SymbolDefine" element (with its "DxfSymbol" child) per embedded entry.
    void saveEmbedSymbols(rapidxml::xml_node<>* parent, rapidxml::xml_document<>& document) const;
    // Replaces the embedded entries by the children of element (none for a new design).
    // Children without a "DxfSymbol" element, or whose drawing has coordinates out of float
    // range, are skipped and logged.
    void loadEmbedSymbols(rapidxml::xml_node<>* element);
    // The "DxfSymbol" element of each drawing among the "SymbolDefine" children of element, by
    // URL, those of one URL in their order: the drawings a design embeds, to weigh before any
    // is made.
    static QHash<QString, std::vector<const rapidxml::xml_node<>*>>
    storedEmbedDrawings(const rapidxml::xml_node<>* element);
    // Whether loadEmbedSymbols keeps an embedded entry of that drawing: one whose coordinates
    // are out of float range would give the objects drawn with it no size or an endless one.
    static bool isDrawable(const DxfSymbol& drawing);
    // What weighing a design asks of a shipped drawing.
    struct ShippedDrawing {
        std::size_t strokes = 0; // DxfSymbol::strokeCount
        Vector2 box;             // in drawing units, empty for a drawing without extent
    };
    using ShippedDrawings = QHash<QString, ShippedDrawing>;
    // The drawings of the entries that are not embedded, by URL, the first of each: those that
    // getSymbol answers for their URLs whatever a design embeds, as they come before every
    // embedded entry. Made once as the library is read; they never change after, so that a
    // design file may be weighed with them on another thread while the library serves its own.
    std::shared_ptr<const ShippedDrawings> shippedDrawings() const { return m_shippedDrawings; }
    // Those of the registered library, none without one; asked on the library's thread.
    static std::shared_ptr<const ShippedDrawings> shippedDrawingsOfLibrary();
    // The strokes of the drawing that getSymbol answers for url when it is embedded in the
    // design; 0 for a shipped symbol or none.
    std::size_t embedStrokes(const QString& url) const;
    // Called after the embedded entries were replaced, or one of them was taken out or put
    // back; the symbol browser sets it.
    void setEmbedSymbolsChanged(std::function<void()> callback) { m_embedSymbolsChanged = std::move(callback); }
    const std::function<void()>& embedSymbolsChanged() const { return m_embedSymbolsChanged; }

    // Shipped entries in file order, then the two lamps, then embedded entries as they came.
    const std::vector<SymbolDefine*>& symbols() const { return m_symbols; }

private:
    void readConfig();
    // The first entry whose drawing has the URL, skipping embedded ones when asked.
    SymbolDefine* findEntry(const QString& url, bool shippedOnly) const;
    // The keys of the entries, made again after the list changed anywhere but at its end.
    void reindex();
    void indexAppended(SymbolDefine* entry);
    void addBuiltIn(const QString& title, const char* url);
    // Destroys the embedded entries; tells when the current symbol was among them.
    void removeEmbedSymbols();

    std::vector<SymbolDefine*> m_symbols;
    // Every object of a design finds its drawing by URL as it is read, drawn and built: the
    // first entry of each URL, of all entries and of those not embedded, and the entry of
    // each drawing.
    QHash<QString, SymbolDefine*> m_byUrl;
    QHash<QString, SymbolDefine*> m_shippedByUrl;
    QHash<const DxfSymbol*, SymbolDefine*> m_byDrawing;
    DxfSymbol* m_currentSymbol = nullptr;
    std::function<void()> m_embedSymbolsChanged;
    std::shared_ptr<const ShippedDrawings> m_shippedDrawings;
};
