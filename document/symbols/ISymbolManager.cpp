/*
 * Keeps one ordered list of entries and answers lookups from three hashes derived from it, so list
 * and hashes have to change together. The constructor lists the shipped entries and the lamps;
 * imports and loaded designs append embedded entries behind them, so on equal URLs the shipped
 * drawing wins. Appending indexes just the new entry, while taking out, putting back or clearing
 * rebuilds the hashes. Listed entries belong to the library and end through destroy(); takeOut
 * passes that duty to its caller until putBack returns it.
 */
#include "document/symbols/ISymbolManager.h"

#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

const char* kConfigPath = "/innersymbol/config.xml";
const char* kSymbolFolder = "/innersymbol/";

// Drawings of this many units or more fill their browser icon; smaller ones keep their
// relative size.
constexpr float kFullIconSize = 2000.0f;

} // namespace

// The order matters: the current symbol is chosen before the lamps are added, so an empty shipped
// list leaves it null rather than a lamp, and the table of shipped drawings is copied from
// m_shippedByUrl, which reindex has to fill first.
ISymbolManager::ISymbolManager()
{
    DxfSymbol::registerRecordClasses();
    readConfig();
    if (!m_symbols.empty())
        m_currentSymbol = m_symbols.front()->symbol();
    addBuiltIn(QStringLiteral("吸顶灯"), kPointLightUrl);
    addBuiltIn(QStringLiteral("射灯"), kLampLightUrl);
    reindex();
    auto shipped = std::make_shared<ShippedDrawings>();
    for (auto it = m_shippedByUrl.constBegin(); it != m_shippedByUrl.constEnd(); ++it) {
        const DxfSymbol* symbol = it.value()->symbol();
        const Box2d box = symbol->bounds();
        // Stroke count and size are copied as values, so a reader holding the table needs neither
        // the library nor its drawings to stay alive.
        shipped->insert(it.key(), {symbol->strokeCount(), box.isEmpty() ? Vector2(0, 0) : box.size()});
    }
    m_shippedDrawings = std::move(shipped);
}

ISymbolManager::~ISymbolManager()
{
    for (SymbolDefine* entry : m_symbols)
        entry->destroy();
}

ISymbolManager* ISymbolManager::service()
{
    return dynamic_cast<ISymbolManager*>(ServiceRegistry::instance()->getService(kServiceId));
}

std::shared_ptr<const ISymbolManager::ShippedDrawings> ISymbolManager::shippedDrawingsOfLibrary()
{
    const ISymbolManager* library = service();
    // Without a library the caller gets an empty table instead of null and can look things up
    // without a test.
    return library ? library->shippedDrawings() : std::make_shared<const ShippedDrawings>();
}

// Coordinates that are no numbers or lie beyond float range would give objects drawn with the
// symbol no size or an endless one. An empty box is finite.
bool ISymbolManager::isDrawable(const DxfSymbol& symbol)
{
    const Box2d box = symbol.bounds();
    if (box.isEmpty())
        return true;
    const Vector2 size = box.size();
    // The size is tested as well as the corner, because two finite corners can lie too far apart
    // for their distance to be finite.
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(size.x) && std::isfinite(size.y);
}

void ISymbolManager::readConfig()
{
    XmlDocument config;
    if (!parseXmlFile(appFilePathLocal8(kConfigPath), config)) {
        writeLog("symbol library: %s is missing, empty or unreadable; no shipped symbols", kConfigPath);
        return;
    }
    rapidxml::xml_node<>* root = config.doc.first_node("symbols", 0, true);
    if (!root) {
        writeLog("symbol library: %s has no \"symbols\" element; no shipped symbols", kConfigPath);
        return;
    }
    const char* name = SymbolDefine::staticClassName();
    for (rapidxml::xml_node<>* child = root->first_node(name, 0, true); child;
         child = child->next_sibling(name, 0, true)) {
        auto* entry = new SymbolDefine;
        entry->loadXml(child);
        m_symbols.push_back(entry);
    }
    for (SymbolDefine* entry : m_symbols) {
        // The URL is the folder plus the entry's file, and the same text locates the drawing on
        // disk: a file "a.dxf" gives "/innersymbol/a.dxf".
        const QString url = QString::fromLatin1(kSymbolFolder) + entry->file();
        auto* symbol = new DxfSymbol(appFilePath(url));
        symbol->setSymbolUrl(url);
        entry->setSymbol(symbol);
    }
}

// Appends without indexing, so the constructor has to call reindex afterwards.
void ISymbolManager::addBuiltIn(const QString& title, const char* url)
{
    auto* entry = new SymbolDefine;
    entry->setTitle(title);
    auto* symbol = new DxfSymbol(QString());
    symbol->setSymbolUrl(QString::fromLatin1(url));
    entry->setSymbol(symbol);
    m_symbols.push_back(entry);
}

SymbolDefine* ISymbolManager::findEntry(const QString& url, bool shippedOnly) const
{
    // QHash::value gives a null pointer for an unknown URL, which the callers test for.
    return (shippedOnly ? m_shippedByUrl : m_byUrl).value(url);
}

void ISymbolManager::reindex()
{
    m_byUrl.clear();
    m_shippedByUrl.clear();
    m_byDrawing.clear();
    m_byUrl.reserve(int(m_symbols.size()));
    m_byDrawing.reserve(int(m_symbols.size()));
    for (SymbolDefine* entry : m_symbols)
        indexAppended(entry);
}

// Has to see the entries in list order, since the first one to claim a URL keeps it. An embedded
// entry that repeats a shipped URL is thus found by its drawing but not by its URL. Drawing, URL
// and embed flag must be set before the call, as later changes to them do not reach the hashes.
void ISymbolManager::indexAppended(SymbolDefine* entry)
{
    const DxfSymbol* symbol = entry->symbol();
    if (!symbol)
        return;
    m_byDrawing.insert(symbol, entry);
    const QString url = symbol->symbolUrl();
    if (!m_byUrl.contains(url))
        m_byUrl.insert(url, entry);
    if (!entry->isEmbed() && !m_shippedByUrl.contains(url))
        m_shippedByUrl.insert(url, entry);
}

DxfSymbol* ISymbolManager::getSymbol(const QString& url) const
{
    SymbolDefine* entry = findEntry(url, false);
    return entry ? entry->symbol() : nullptr;
}

SymbolDefine* ISymbolManager::findSymbolDefine(const DxfSymbol* symbol) const
{
    return m_byDrawing.value(symbol);
}

std::size_t ISymbolManager::embedStrokes(const QString& url) const
{
    SymbolDefine* entry = findEntry(url, false);
    // The drawing needs no null test, because indexAppended leaves entries without one out of the
    // hashes.
    return entry && entry->isEmbed() ? entry->symbol()->strokeCount() : 0;
}

// Works on the parsed XML alone and builds no DxfSymbol. The returned pointers lead into the
// document of element and are valid only as long as it is. A null element gives an empty result,
// and drawings without a "symbolUrl" attribute are gathered under the empty key.
QHash<QString, std::vector<const rapidxml::xml_node<>*>>
ISymbolManager::storedEmbedDrawings(const rapidxml::xml_node<>* element)
{
    QHash<QString, std::vector<const rapidxml::xml_node<>*>> drawings;
    const char* entryName = SymbolDefine::staticClassName();
    for (const rapidxml::xml_node<>* child = element ? element->first_node(entryName) : nullptr; child;
         child = child->next_sibling(entryName)) {
        const rapidxml::xml_node<>* drawing = child->first_node("DxfSymbol", 0, true);
        if (!drawing)
            continue;
        const rapidxml::xml_attribute<>* url = drawing->first_attribute("symbolUrl", 0, true);
        const QString key = url ? QString::fromUtf8(url->value(), static_cast<int>(url->value_size())) : QString();
        drawings[key].push_back(drawing);
    }
    return drawings;
}

QString ISymbolManager::getResPath3d(const QString& url) const
{
    SymbolDefine* entry = findEntry(url, true);
    return entry ? entry->resPath3d() : QString();
}

QString ISymbolManager::getUnifiedMaterial(const QString& url) const
{
    SymbolDefine* entry = findEntry(url, true);
    return entry ? entry->unifiedMaterial() : QString();
}

void ISymbolManager::setCurrentSymbol(DxfSymbol* symbol)
{
    m_currentSymbol = symbol;
    currentSymbolChanged.emit(symbol);
}

SymbolDefine* ISymbolManager::importDxfSymbol(const QString& path, const std::function<bool(const DxfSymbol&)>& accept)
{
    auto* symbol = new DxfSymbol(path);
    const Box2d box = symbol->bounds();
    const Vector2 size = box.size();
    const float m = size.y > size.x ? size.y : size.x;
    // A drawing without extent (nothing outside its blocks, a single point) would give
    // objects of no size.
    if (!symbol->isReadable() || box.isEmpty() || !(m > 0) || !isDrawable(*symbol)) {
        writeLog("symbol import refused: %s %s", path.toLocal8Bit().constData(),
                 symbol->isReadable() ? "holds no drawing of usable size" : "could not be read");
        delete symbol;
        return nullptr;
    }
    // Asked last, so accept sees only drawings that were read and have a usable size; until here
    // nothing was listed, and deleting the symbol undoes everything.
    if (accept && !accept(*symbol)) {
        writeLog("symbol import refused: %s holds more than a design may", path.toLocal8Bit().constData());
        delete symbol;
        return nullptr;
    }

    auto* entry = new SymbolDefine;
    entry->setEmbed(true);
    // A drawing 500 units across gets 500 / 2000 = 0.25, one of 5000 units is capped at 1.
    entry->setIconScale(std::min(m, kFullIconSize) / kFullIconSize);
    entry->setTitle(QFileInfo(path).baseName());
    entry->setFile(path);
    // The fresh UUID keeps two imports of the same file apart, each with its own URL. It is saved
    // with the drawing, so the objects of a design find it again after loading.
    symbol->setSymbolUrl(QStringLiteral("embed:") + QUuid::createUuid().toString() + QLatin1Char('_')
                         + entry->title() + QStringLiteral(".dxf"));
    entry->setSymbol(symbol);
    m_symbols.push_back(entry);
    indexAppended(entry);
    return entry;
}

void ISymbolManager::removeSymbol(SymbolDefine* entry)
{
    // takeOut has already dropped the entry from list, hashes and current symbol and told the
    // listeners, so nothing here refers to it when it ends. An unlisted entry gives -1 and is not
    // destroyed.
    if (takeOut(entry) >= 0)
        entry->destroy();
}

int ISymbolManager::takeOut(SymbolDefine* entry)
{
    auto it = std::find(m_symbols.begin(), m_symbols.end(), entry);
    if (it == m_symbols.end())
        return -1;
    const int place = int(it - m_symbols.begin());
    m_symbols.erase(it);
    // Comes before the signal and the callback, so that whoever they reach no longer finds the
    // entry by URL or drawing.
    reindex();
    // The null test keeps an entry without a drawing from matching an unset current symbol.
    if (m_currentSymbol && m_currentSymbol == entry->symbol()) {
        m_currentSymbol = nullptr;
        currentSymbolChanged.emit(nullptr);
    }
    if (m_embedSymbolsChanged)
        m_embedSymbolsChanged();
    return place;
}

void ISymbolManager::putBack(SymbolDefine* entry, int place)
{
    // A place of 7 in a list of 5 becomes 5, the end; inserting beyond the end would be undefined.
    // The current symbol is not restored.
    const auto at = m_symbols.begin() + std::clamp(place, 0, int(m_symbols.size()));
    m_symbols.insert(at, entry);
    reindex();
    if (m_embedSymbolsChanged)
        m_embedSymbolsChanged();
}

void ISymbolManager::saveEmbedSymbols(rapidxml::xml_node<>* parent, rapidxml::xml_document<>& document) const
{
    for (SymbolDefine* entry : m_symbols) {
        if (entry->isEmbed())
            parent->append_node(entry->saveXml(document));
    }
}

// Leaves the embedded-symbols callback to loadEmbedSymbols, which calls it once after the new
// entries are listed.
void ISymbolManager::removeEmbedSymbols()
{
    bool currentGone = false;
    std::vector<SymbolDefine*> kept;
    for (SymbolDefine* entry : m_symbols) {
        if (!entry->isEmbed()) {
            kept.push_back(entry);
            continue;
        }
        // Compared before destroy(), as the entry must not be asked for its drawing afterwards;
        // the signal waits until list and hashes hold only the kept entries.
        if (m_currentSymbol && m_currentSymbol == entry->symbol())
            currentGone = true;
        entry->destroy();
    }
    m_symbols.swap(kept);
    reindex();
    if (currentGone) {
        m_currentSymbol = nullptr;
        currentSymbolChanged.emit(nullptr);
    }
}

void ISymbolManager::loadEmbedSymbols(rapidxml::xml_node<>* element)
{
    removeEmbedSymbols();
    if (element) {
        for (rapidxml::xml_node<>* child = element->first_node(); child; child = child->next_sibling()) {
            // Comments and text between the elements are nodes too and are passed over without a
            // log line.
            if (child->type() != rapidxml::node_element)
                continue;
            const rapidxml::xml_node<>* drawing = child->first_node("DxfSymbol", 0, true);
            if (!drawing) {
                writeLog("design file: embedded symbol without a drawing skipped");
                continue;
            }
            auto* symbol = new DxfSymbol(drawing);
            if (!isDrawable(*symbol)) {
                writeLog("design file: embedded symbol %s skipped, its coordinates are out of range",
                         symbol->symbolUrl().toUtf8().constData());
                delete symbol;
                continue;
            }
            auto* entry = new SymbolDefine;
            entry->loadXml(child);
            // Whatever the text says, an entry stored with the design belongs to it.
            entry->setEmbed(true);
            // Embed flag and drawing are both in place before indexAppended; an entry not yet
            // marked as embedded could enter m_shippedByUrl and answer for 3D models.
            entry->setSymbol(symbol);
            m_symbols.push_back(entry);
            indexAppended(entry);
        }
    }
    if (m_embedSymbolsChanged)
        m_embedSymbolsChanged();
}
