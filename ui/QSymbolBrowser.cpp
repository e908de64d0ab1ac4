/*
 * Fills two icon lists from the symbol library and lets the user choose, import, remove and look
 * up symbols. One list is filled once, in the constructor; the other is rebuilt whenever the
 * library calls back. An item carries the address of its library entry, so a click leads from the
 * item through defineOf to the entry and on to the library. Import and removal change the library
 * and then push an undo step. The reference search keeps its position in file-level variables, so
 * it goes on from one click to the next.
 */
#include "ui/QSymbolBrowser.h"

#include "ui_QSymbolBrowser.h"

#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/home/SymbolDrawingLimit.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "document/symbols/SymbolEntryCommand.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "ui/PanelResources.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/PlainText.h"

#include <QFileDialog>
#include <QGraphicsView>

#include <algorithm>

namespace {

QSymbolBrowser* s_instance = nullptr;

// The reference search goes on from the object found last, for as long as the same symbol
// is searched; kept for the program's life.
QString s_lastSearchUrl;
// Index into the list findNextReference collects; -1 makes the next search begin with the first
// object.
int s_lastFoundIndex = -1;

// Whether objects of the design use the URL. Objects being placed do not count, nor deleted
// ones: only undo brings those back, and it takes back the symbol's removal before it reaches
// their deletion, so they come back with their drawing.
bool isUsedByObjects(const QString& url)
{
    HomeDocument* document = HomeDocument::current();
    // Without a document nothing counts as a user, so the removal is not held back.
    if (!document)
        return false;
    for (HomeEntityBase* entity : document->entities()) {
        auto* object = dynamic_cast<HomeObject*>(entity);
        if (object && object->isAlive() && !object->isPreview() && object->symbolUrl() == url)
            return true;
    }
    return false;
}

} // namespace

QSymbolBrowser* QSymbolBrowser::instance()
{
    return s_instance;
}

QSymbolBrowser::QSymbolBrowser(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::QSymbolBrowser>())
{
    initPanelResources();
    m_form->setupUi(this);
    m_form->toolBox->setCurrentIndex(0);

    m_symbols = ISymbolManager::service();
    if (m_symbols) {
        const std::vector<SymbolDefine*> library = m_symbols->symbols();
        for (SymbolDefine* define : library) {
            // An entry without a drawing gets no item, as there would be no icon to show.
            if (!define->symbol() || define->symbol()->isNull())
                continue;
            auto* item = new SymbolListItem(define, m_form->_lstSysIcons->fontMetrics(), m_builtInIcons);
            // No other flags: the item can be neither dragged, edited nor checked.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_form->_lstSysIcons->addItem(item);
            // Only the library's very first entry is preselected; if the test above skipped it,
            // the list starts without a selection.
            if (define == library.front())
                item->setSelected(true);
        }
    }

    connect(m_form->_btnImportDxf, &QAbstractButton::clicked, this, &QSymbolBrowser::onExportClick);
    connect(m_form->_btnRemoveDxf, &QAbstractButton::clicked, this, &QSymbolBrowser::onRemoveClick);
    connect(m_form->_btnFindRef, &QAbstractButton::clicked, this, &QSymbolBrowser::onFindRef);

    if (m_symbols)
        m_symbols->setEmbedSymbolsChanged([this] { reloadEmbedSymbols(); });
    // Set last, so that instance() gives out the browser only once its lists and connections are
    // ready.
    s_instance = this;
}

QSymbolBrowser::~QSymbolBrowser()
{
    // The library outlives the panel that held the browser; its reload must not reach here.
    if (m_symbols && ISymbolManager::service() == m_symbols)
        m_symbols->setEmbedSymbolsChanged({});
    // A browser made later may have taken this place, and its entry must stay.
    if (s_instance == this)
        s_instance = nullptr;
    // The items ask the icons, which end before the lists do.
    m_form->_lstSysIcons->clear();
    m_form->_lstEmbedIcons->clear();
}

// Turns the number stored in the item back into the entry's address. A null item or one without
// data gives null, so callers may pass a selection unchecked; whether the entry still exists
// cannot be seen here.
SymbolDefine* QSymbolBrowser::defineOf(const QListWidgetItem* item)
{
    if (!item)
        return nullptr;
    const QVariant data = item->data(kDefineRole);
    if (!data.isValid())
        return nullptr;
    return reinterpret_cast<SymbolDefine*>(data.value<quintptr>());
}

void QSymbolBrowser::reloadEmbedSymbols()
{
    // Clearing the list deletes its items, so the icons still pending for them are dropped first.
    m_importedIcons.dropAll();
    m_form->_lstEmbedIcons->clear();
    if (!m_symbols)
        return;
    const QFontMetrics font = m_form->_lstEmbedIcons->fontMetrics();
    for (SymbolDefine* define : m_symbols->symbols()) {
        if (define->isEmbed())
            m_form->_lstEmbedIcons->addItem(new SymbolListItem(define, font, m_importedIcons));
    }
}

void QSymbolBrowser::chooseSymbol(QListWidgetItem* item)
{
    SymbolDefine* define = defineOf(item);
    if (define && m_symbols)
        m_symbols->setCurrentSymbol(define->symbol());
}

void QSymbolBrowser::onEmbedClick(QListWidgetItem* item)
{
    EventBoundary::run("symbol browser imported click", [&] { chooseSymbol(item); });
}

void QSymbolBrowser::onSysClick(QListWidgetItem* item)
{
    EventBoundary::run("symbol browser built-in click", [&] { chooseSymbol(item); });
}

// Lets the user pick one existing DXF file and imports it into the design; a cancelled dialog
// changes nothing.
void QSymbolBrowser::onExportClick()
{
    EventBoundary::run("symbol browser import", [this] {
        QFileDialog dialog(nullptr, QString(), QString(), QString());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(QStringLiteral("AutoCAD DXF 图纸 (*.dxf)"));
        // Declared after the dialog, so it is destroyed before the dialog it points to.
        FileDialogDirKeeper keeper(&dialog, "dxfimport");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        importDxfFile(dialog.selectedFiles().first());
    });
}

void QSymbolBrowser::importDxfFile(const QString& path)
{
    if (!m_symbols)
        return;
    // A design holding a drawing beyond what a design may hold would never open again.
    bool tooLarge = false;
    // The check leaves its verdict in tooLarge, which lets the message below tell a drawing that
    // is too large from a file that cannot be read; both end in a null entry.
    SymbolDefine* define = m_symbols->importDxfSymbol(path, [&tooLarge](const DxfSymbol& drawing) {
        tooLarge = !designMayHoldSymbolDrawing(drawing);
        return !tooLarge;
    });
    if (!define) {
        showPlainMessage(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                         tooLarge ? QStringLiteral("无法导入：这张图纸的线条太多，超出了一个设计能容纳的上限")
                                  : QStringLiteral("无法把该文件读成图形，请选择有效的Dxf文件"));
        return;
    }
    // The symbol is saved with the design: an edit that undo takes back like any other.
    if (ICommandManager* commands = ICommandManager::service()) {
        // The import has already put the entry into the library, so its place is looked up there:
        // with five entries and the new one last, the command gets 4.
        const std::vector<SymbolDefine*>& library = m_symbols->symbols();
        const auto place = std::find(library.begin(), library.end(), define) - library.begin();
        commands->push(new SymbolEntryCommand(define, false, int(place)));
    }
    m_form->_lstEmbedIcons->addItem(new SymbolListItem(define, m_form->_lstEmbedIcons->fontMetrics(), m_importedIcons));
}

// Gives the list item, not the entry; callers pass it through defineOf, which accepts the null of
// an empty selection.
QListWidgetItem* QSymbolBrowser::selectedEmbedItem() const
{
    const QList<QListWidgetItem*> selected = m_form->_lstEmbedIcons->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void QSymbolBrowser::onRemoveClick()
{
    EventBoundary::run("symbol browser remove", [this] { removeSelected(); });
}

void QSymbolBrowser::removeSelected()
{
    QListWidgetItem* item = selectedEmbedItem();
    SymbolDefine* define = defineOf(item);
    if (!define || !define->symbol() || !m_symbols)
        return;
    // Tested before anything is taken out, by URL, so one living object with this drawing is
    // enough to refuse.
    if (isUsedByObjects(define->symbol()->symbolUrl())) {
        showPlainMessage(nullptr, QMessageBox::Critical, QStringLiteral("移除失败"),
                         QStringLiteral("图元已经在文档中使用，请查找引用，并删除所有引用后再移除图元"));
        return;
    }
    // Taken out, the entry stays with the undo step that may bring it back; the list is
    // rebuilt from the library.
    ICommandManager* commands = ICommandManager::service();
    // With no undo history to hold the entry, it is removed for good.
    if (!commands) {
        m_symbols->removeSymbol(define);
        return;
    }
    // The place is kept for undo; a negative one means nothing was taken out, and then no step is
    // recorded.
    const int place = m_symbols->takeOut(define);
    if (place >= 0)
        commands->push(new SymbolEntryCommand(define, true, place));
}

void QSymbolBrowser::onFindRef()
{
    EventBoundary::run("symbol browser find reference", [this] { findNextReference(); });
}

// Each call goes on behind the last hit. With matches at 1 and 4, successive calls show 1, then 4,
// then nothing, and then 1 again, because a search without a hit sets the index back to -1.
void QSymbolBrowser::findNextReference()
{
    SymbolDefine* define = defineOf(selectedEmbedItem());
    HomeDocument* document = HomeDocument::current();
    if (!define || !define->symbol() || !document)
        return;
    const QString url = define->symbol()->symbolUrl();
    if (url != s_lastSearchUrl) {
        s_lastFoundIndex = -1;
        s_lastSearchUrl = url;
    }
    // Collected anew for each call, since objects may have come or gone. If the stored index now
    // lies at or past the end, the loop does not run and the next call starts from the beginning.
    std::vector<HomeEntityBase*> objects;
    document->collectEntities(objects, HomeObject::kTypeId);
    for (int i = s_lastFoundIndex + 1; i < static_cast<int>(objects.size()); ++i) {
        auto* object = dynamic_cast<HomeObject*>(objects[i]);
        if (!object || object->symbolUrl() != url)
            continue;
        IViewService2D* views = IViewService2D::service();
        IView2D* view = views ? views->view() : nullptr;
        if (auto* graphicsView = view ? qobject_cast<QGraphicsView*>(view->widget()) : nullptr)
            graphicsView->centerOn(object->getPosition2d().toScenePoint());
        // The object is selected even when there is no view to centre on it.
        if (IObjectEditor* editor = IObjectEditor::service())
            editor->selectFromOutside({object});
        s_lastFoundIndex = i;
        return;
    }
    s_lastFoundIndex = -1;
}
