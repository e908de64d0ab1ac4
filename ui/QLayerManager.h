#pragma once

#include "foundation/ClassDefinition.h"
#include "foundation/SignalSafer.h"
#include "foundation/SignalSaferGroup.h"

#include <QIcon>
#include <QWidget>

#include <memory>
#include <vector>

class HomeEntityBase;

class EntityBase;
class HomeDesignLayer;
class QAction;
class QMenu;
class QTreeWidgetItem;
namespace Ui {
class QLayerManager;
}

// The design layers of the current document as a tree under the root "房屋设计": hide and
// show layers, show one or all, select a layer's objects, put the selection into a layer and
// add sub-layers. One manager serves both views; the mode says whether it works on the
// plan's visibility and selection or on the 3D view's.
class QLayerManager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLayerRole = Qt::UserRole;
    static constexpr int kIconColumn = 1;

    // The one manager, made without a parent when there is none (also after the one made
    // before has ended with the panel that held it).
    static QLayerManager* instance();

    explicit QLayerManager(QWidget* parent = nullptr);
    ~QLayerManager() override;

    void setMode3D(bool in3d);
    bool isMode3D() const { return m_mode3D; }

    void rebuildTree();
    // The item of the layer with the items of its subtree, each sub-layer's title editable.
    QTreeWidgetItem* makeLayerItem(HomeDesignLayer* layer, bool editable);
    // The visibility icons of the item's children and theirs, from their layers' flags for
    // the current mode.
    void refreshIcons(QTreeWidgetItem* item);

    // The layer an item carries; null for the root and for items without one.
    static HomeDesignLayer* layerOf(const QTreeWidgetItem* item);
    // The item that shows the layer; null when the tree has none.
    QTreeWidgetItem* itemOf(const HomeDesignLayer* layer) const;

    Ui::QLayerManager* form() const { return m_form.get(); }
    QTreeWidgetItem* rootItem() const { return m_root; }
    QMenu* contextMenu() const { return m_menu; }
    HomeDesignLayer* currentLayer() const { return m_currentLayer; }
    QTreeWidgetItem* currentItem() const { return m_currentItem; }

public Q_SLOTS:
    void itemContextMenu(QPoint pos);
    void hideLayer();
    void showLayer();
    void selectLayer();
    void createChild();
    void itemChanged(QTreeWidgetItem* item, int column);
    void putInLayer();
    void showOnlyLayer();
    void showAllLayers();
    void onItemClicked(QTreeWidgetItem* item, int column);
    // Shows the library in the plan's panel again, where the layers took its place.
    void backToLibrary();

protected:
    // Shown again, the tree shows the layers as they are now; shown in a work area's
    // container, the manager works on that area's view.
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    // The item's layer changed its visibility in one view, here or elsewhere (a tool shows the
    // layer it draws on).
    void onLayerVisibility(QTreeWidgetItem* item, const HomeDesignLayer* layer, bool in3d);
    // A layer's title changed: renamed here, or by an undo or redo.
    static void showTitle(QTreeWidgetItem* item, const HomeDesignLayer* layer);
    QAction* addMenuAction(const char* slot);
    void setCurrentLayerVisible(bool visible);
    void setTopLayersVisible(bool visible);
    // What "put in" moves: the plan's selection, or in 3D the 3D view's selected object.
    std::vector<HomeEntityBase*> selectedEntities() const;

    std::unique_ptr<Ui::QLayerManager> m_form;
    // The hidden and the shown eye, shared by every item.
    QIcon m_eyes[2];
    QTreeWidgetItem* m_root = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_hide = nullptr;
    QAction* m_show = nullptr;
    QAction* m_showOnly = nullptr;
    QAction* m_showAll = nullptr;
    QAction* m_select = nullptr;
    QAction* m_putIn = nullptr;
    QAction* m_createChild = nullptr;
    HomeDesignLayer* m_currentLayer = nullptr;
    QTreeWidgetItem* m_currentItem = nullptr;
    bool m_mode3D = false;
    SignalSafer<void()> m_resetConnection;
    SignalSaferGroup m_layerConnections;
};
