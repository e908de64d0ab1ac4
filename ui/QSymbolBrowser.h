#pragma once

#include "ui/SymbolIcons.h"
#include "ui/SymbolListItem.h"

#include <QWidget>

#include <memory>

class ISymbolManager;
class QListWidgetItem;
class SymbolDefine;
namespace Ui {
class QSymbolBrowser;
}

// The symbol library as two icon lists: the shipped symbols and the symbols imported into
// the design from DXF files. A click makes the symbol the one the object tool places; the
// imported page also imports, removes (only while nothing in the design uses the symbol) and
// steps through the objects that use a symbol.
class QSymbolBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefineRole = SymbolListItem::kDefineRole;
    static constexpr int kIconSize = SymbolListItem::kIconSize;

    explicit QSymbolBrowser(QWidget* parent = nullptr);
    ~QSymbolBrowser() override;

    // The browser of the 2D work area; null before it is made and after it has ended.
    static QSymbolBrowser* instance();

    // The entry an item carries, or null.
    static SymbolDefine* defineOf(const QListWidgetItem* item);
    // Rebuilds the imported list from the library; the icons still to come for the list before
    // are dropped. Its icons are drawn as the list shows them.
    void reloadEmbedSymbols();
    // Imports the DXF file as a symbol of the design and lists it; a file that is no
    // drawing is refused with a message. The new symbol does not become the current one.
    void importDxfFile(const QString& path);

    Ui::QSymbolBrowser* form() const { return m_form.get(); }
    // The icons of the built-in and of the imported list.
    SymbolIcons& builtInIcons() { return m_builtInIcons; }
    SymbolIcons& importedIcons() { return m_importedIcons; }

public Q_SLOTS:
    void onExportClick();
    void onEmbedClick(QListWidgetItem* item);
    void onSysClick(QListWidgetItem* item);
    void onRemoveClick();
    void onFindRef();

private:
    void chooseSymbol(QListWidgetItem* item);
    // The entry of the first selected imported item, or null.
    QListWidgetItem* selectedEmbedItem() const;
    void removeSelected();
    void findNextReference();

    std::unique_ptr<Ui::QSymbolBrowser> m_form;
    SymbolIcons m_builtInIcons;
    SymbolIcons m_importedIcons;
    // The library this browser reloads for; its callback is taken back when the browser ends.
    ISymbolManager* m_symbols = nullptr;
};
