#include "ui/QLayerManager.h"

#include "ui_QLayerManager.h"

#include "document/home/HomeDesignLayer.h"
#include "document/home/HomeDocument.h"
#include "document/home/LayerChildCommand.h"
#include "foundation/ClassDefinition.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/MultipleCommand.h"
#include "foundation/PropertyModifyCommand.h"
#include "plan2d/IObjectEditor.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/PanelResources.h"
#include "ui/QSymbolBrowser.h"
#include "widgets/IEditorApp.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>

namespace {

const char* kShownIcon = ":/icon/Resources/layer_showed.png";
const char* kHiddenIcon = ":/icon/Resources/layer_hided.png";

// Ids up to this one belong to the document's own layers, whose names are fixed.
constexpr int kLastDefaultLayerId = 100;

// The manager's one instance; cleared when it ends, so a later call makes a new one.
QLayerManager* s_instance = nullptr;

// On a selected row the style tints an icon with the highlight colour, which left the blue
// eye unseen on the blue row: there the eye lies on a light tile of its own.
QIcon visibilityIcon(bool visible)
{
    const QPixmap eye(QString::fromLatin1(visible ? kShownIcon : kHiddenIcon));
    QIcon icon(eye);
    QPixmap onTile(eye.size());
    onTile.fill(Qt::transparent);
    QPainter painter(&onTile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRoundedRect(QRectF(onTile.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.drawPixmap(0, 0, eye);
    painter.end();
    icon.addPixmap(onTile, QIcon::Selected);
    return icon;
}

// The title has no setter of its own: the manager is the only one that renames layers. The
// change is announced as an undo of it is, so that the tree shows it either way.
void setLayerTitle(HomeDesignLayer* layer, const QString& title)
{
    if (ClassDefinitionBase::Field* field = HomeDesignLayer::staticClassDefinition().findField("title")) {
        field->value<QString>(layer) = title;
        layer->fieldChanged.emit(field, layer);
    }
}

// Layers and what lies on them are saved with the design: every change of them is a step of
// the undo history, which the modified mark follows.
void pushStep(ICommand* command)
{
    std::unique_ptr<ICommand> owned(command);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(owned.release());
}

struct ModeTexts {
    const char* hide;
    const char* show;
    const char* showOnly;
    const char* showAll;
    const char* putIn;
};

const ModeTexts kPlanTexts{"隐藏(2D平面图)", "显示(2D平面图)", "只显示该图层(2D平面图)", "显示所有图层(2D平面图)",
                           "把选择的对象放入图层(2D平面图)"};
const ModeTexts k3dTexts{"隐藏(3D)", "显示(3D)", "只显示该图层(3D)", "显示所有图层(3D)", "把选择的对象放入图层(3D)"};

} // namespace

QLayerManager* QLayerManager::instance()
{
    if (!s_instance)
        new QLayerManager(nullptr);
    return s_instance;
}

QLayerManager::QLayerManager(QWidget* parent)
    : QWidget(parent),
      m_form(std::make_unique<Ui::QLayerManager>()),
      m_resetConnection(documentReset, {this, &QLayerManager::rebuildTree}, 0.5f)
{
    initPanelResources();
    m_form->setupUi(this);
    m_eyes[0] = visibilityIcon(false);
    m_eyes[1] = visibilityIcon(true);
    QTreeWidget* tree = m_form->_treLayerStruct;
    // Every row is a title and an eye: the tree places a row without adding up the heights of
    // the rows above it, which for each icon of thousands of layers shown at once took seconds.
    tree->setUniformRowHeights(true);

    m_root = new QTreeWidgetItem;
    m_root->setText(0, QStringLiteral("房屋设计"));
    tree->addTopLevelItem(m_root);
    rebuildTree();

    connect(tree, &QWidget::customContextMenuRequested, this, &QLayerManager::itemContextMenu);
    connect(tree, &QTreeWidget::itemClicked, this, &QLayerManager::onItemClicked);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setColumnWidth(0, 180);
    tree->setColumnWidth(kIconColumn, 30);

    buildMenu();
    connect(m_form->_btnBackToLibrary, &QAbstractButton::clicked, this, &QLayerManager::backToLibrary);
    // Connected last, so that filling the tree above does not write titles back.
    connect(tree, &QTreeWidget::itemChanged, this, &QLayerManager::itemChanged);
    s_instance = this;
}

QLayerManager::~QLayerManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QAction* QLayerManager::addMenuAction(const char* slot)
{
    auto* action = m_menu->addAction(QString());
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

void QLayerManager::buildMenu()
{
    m_menu = new QMenu(this);
    m_hide = addMenuAction(SLOT(hideLayer()));
    m_show = addMenuAction(SLOT(showLayer()));
    m_showOnly = addMenuAction(SLOT(showOnlyLayer()));
    m_showAll = addMenuAction(SLOT(showAllLayers()));
    m_menu->addSeparator();
    m_select = addMenuAction(SLOT(selectLayer()));
    m_select->setText(QStringLiteral("选择该层所有对象"));
    m_putIn = addMenuAction(SLOT(putInLayer()));
    m_menu->addSeparator();
    m_createChild = addMenuAction(SLOT(createChild()));
    m_createChild->setText(QStringLiteral("新建子图层"));

    const ModeTexts& texts = kPlanTexts;
    m_hide->setText(QString::fromUtf8(texts.hide));
    m_show->setText(QString::fromUtf8(texts.show));
    m_showOnly->setText(QString::fromUtf8(texts.showOnly));
    m_showAll->setText(QString::fromUtf8(texts.showAll));
    m_putIn->setText(QString::fromUtf8(texts.putIn));
}

void QLayerManager::setMode3D(bool in3d)
{
    m_mode3D = in3d;
    const ModeTexts& texts = in3d ? k3dTexts : kPlanTexts;
    m_hide->setText(QString::fromUtf8(texts.hide));
    m_show->setText(QString::fromUtf8(texts.show));
    m_putIn->setText(QString::fromUtf8(texts.putIn));
    m_showOnly->setText(QString::fromUtf8(texts.showOnly));
    m_showAll->setText(QString::fromUtf8(texts.showAll));
    m_select->setEnabled(!in3d);
    // The plan's panel shows the library unless the layers took its place.
    m_form->_btnBackToLibrary->setVisible(!in3d);
    refreshIcons(m_root);
}

void QLayerManager::backToLibrary()
{
    EventBoundary::run("layer manager back to the library", [] {
        IEditorApp* app = IEditorApp::service();
        if (app && QSymbolBrowser::instance())
            app->show2DOperationPanel(QSymbolBrowser::instance());
    });
}

HomeDesignLayer* QLayerManager::layerOf(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    const QVariant data = item->data(0, kLayerRole);
    if (!data.isValid())
        return nullptr;
    return reinterpret_cast<HomeDesignLayer*>(data.value<quintptr>());
}

void QLayerManager::rebuildTree()
{
    // The layers the items named are gone with the document's old content.
    m_currentLayer = nullptr;
    m_currentItem = nullptr;
    m_layerConnections.clear();
    qDeleteAll(m_root->takeChildren());
    // Each top-level layer's items are made whole before they join the tree, which then takes
    // in one row for each instead of thousands of rows one by one, and opens them all at once.
    if (HomeDocument* document = HomeDocument::current()) {
        for (HomeDesignLayer* layer : document->layers())
            m_root->addChild(makeLayerItem(layer, false));
    }
    m_form->_treLayerStruct->expandAll();
}

QTreeWidgetItem* QLayerManager::makeLayerItem(HomeDesignLayer* layer, bool editable)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, layer->title());
    item->setData(0, kLayerRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(layer)));
    if (editable)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(kIconColumn, m_eyes[layer->isVisible(m_mode3D)]);
    // Each layer's signals reach its own item: showing a subtree of thousands of layers changes
    // as many flags, each one icon.
    m_layerConnections.connectFunction(
        layer->visible2dChanged, [this, item, layer](bool) { onLayerVisibility(item, layer, false); }, layer);
    m_layerConnections.connectFunction(
        layer->visible3dChanged, [this, item, layer] { onLayerVisibility(item, layer, true); }, layer);
    m_layerConnections.connectFunction(
        layer->fieldChanged, [item, layer](ClassDefinitionBase::Field*, EntityBase*) { showTitle(item, layer); },
        layer);
    // Sub-layers come and go with their undo steps too.
    m_layerConnections.connect(layer->childrenChanged, this, &QLayerManager::rebuildTree, layer);
    for (HomeDesignLayer* child : layer->children())
        item->addChild(makeLayerItem(child, true));
    return item;
}

void QLayerManager::refreshIcons(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (HomeDesignLayer* layer = layerOf(child))
            child->setIcon(kIconColumn, m_eyes[layer->isVisible(m_mode3D)]);
        refreshIcons(child);
    }
}

void QLayerManager::onLayerVisibility(QTreeWidgetItem* item, const HomeDesignLayer* layer, bool in3d)
{
    if (in3d == m_mode3D)
        item->setIcon(kIconColumn, m_eyes[layer->isVisible(m_mode3D)]);
}

QTreeWidgetItem* QLayerManager::itemOf(const HomeDesignLayer* layer) const
{
    for (QTreeWidgetItemIterator it(m_root); *it; ++it) {
        if (layerOf(*it) == layer)
            return *it;
    }
    return nullptr;
}

void QLayerManager::showTitle(QTreeWidgetItem* item, const HomeDesignLayer* layer)
{
    if (item->text(0) != layer->title())
        item->setText(0, layer->title());
}

void QLayerManager::showEvent(QShowEvent* event)
{
    const IEditorApp* app = IEditorApp::service();
    const QWidget* container = parentWidget();
    if (app && container && container == app->operationPanel3D())
        setMode3D(true);
    else if (app && container && container == app->operationPanel2D())
        setMode3D(false);
    else
        refreshIcons(m_root);
    QWidget::showEvent(event);
}

void QLayerManager::itemContextMenu(QPoint pos)
{
    EventBoundary::run("layer manager menu", [&] {
        QTreeWidgetItem* item = m_form->_treLayerStruct->itemAt(pos);
        HomeDesignLayer* layer = layerOf(item);
        if (!layer)
            return;
        m_currentLayer = layer;
        m_currentItem = item;
        m_menu->popup(QCursor::pos());
    });
}

void QLayerManager::setCurrentLayerVisible(bool visible)
{
    if (m_currentLayer)
        m_currentLayer->setVisible(visible, m_mode3D);
}

void QLayerManager::setTopLayersVisible(bool visible)
{
    if (HomeDocument* document = HomeDocument::current()) {
        for (HomeDesignLayer* layer : document->layers())
            layer->setVisible(visible, m_mode3D);
    }
}

void QLayerManager::hideLayer()
{
    EventBoundary::run("layer manager hide", [this] { setCurrentLayerVisible(false); });
}

void QLayerManager::showLayer()
{
    EventBoundary::run("layer manager show", [this] { setCurrentLayerVisible(true); });
}

void QLayerManager::showOnlyLayer()
{
    EventBoundary::run("layer manager show only", [this] {
        if (!m_currentLayer)
            return;
        setTopLayersVisible(false);
        setCurrentLayerVisible(true);
    });
}

void QLayerManager::showAllLayers()
{
    EventBoundary::run("layer manager show all", [this] { setTopLayersVisible(true); });
}

void QLayerManager::selectLayer()
{
    EventBoundary::run("layer manager select", [this] {
        IObjectEditor* editor = IObjectEditor::service();
        if (m_mode3D || !m_currentLayer || !editor)
            return;
        std::vector<HomeEntityBase*> entities;
        m_currentLayer->collectEntities(entities);
        // An entity still being placed is no object of the layer; its tool ends as the select
        // tool takes the view for the selection.
        entities.erase(std::remove_if(entities.begin(), entities.end(),
                                      [](HomeEntityBase* entity) { return entity->isPreview(); }),
                       entities.end());
        if (!entities.empty())
            editor->selectFromOutside(entities);
    });
}

std::vector<HomeEntityBase*> QLayerManager::selectedEntities() const
{
    if (m_mode3D) {
        const Object3DEditor* editor = Object3DEditor::instance();
        const ObjectBase3d* selected = editor ? editor->selected() : nullptr;
        if (!selected || !selected->entity())
            return {};
        return {selected->entity()};
    }
    const IObjectEditor* editor = IObjectEditor::service();
    return editor ? editor->selectedEntities() : std::vector<HomeEntityBase*>{};
}

void QLayerManager::putInLayer()
{
    EventBoundary::run("layer manager put in", [this] {
        if (!m_currentLayer)
            return;
        const int id = m_currentLayer->id();
        auto command = std::make_unique<MultipleCommand>();
        bool moved = false;
        HomeDocument* document = HomeDocument::current();
        for (HomeEntityBase* entity : selectedEntities()) {
            // A door or window is part of its wall and shows and hides with it.
            if (entity->layerId() == id || !document || !document->holds(entity))
                continue;
            command->add(new PropertyModifyCommand(entity, "layerId"));
            entity->setLayerId(id);
            moved = true;
        }
        if (moved)
            pushStep(command.release());
    });
}

void QLayerManager::createChild()
{
    EventBoundary::run("layer manager new layer", [this] {
        HomeDesignLayer* parent = m_currentLayer;
        if (!parent || !m_currentItem)
            return;
        // The tree is rebuilt as the child comes, with every item expanded and each sub-layer
        // editable.
        HomeDesignLayer* layer = parent->createChild();
        setLayerTitle(layer, QStringLiteral("新图层"));
        pushStep(new LayerChildCommand(parent, layer, false, int(parent->children().size()) - 1));
    });
}

void QLayerManager::onItemClicked(QTreeWidgetItem* item, int column)
{
    EventBoundary::run("layer manager icon click", [&] {
        HomeDesignLayer* layer = layerOf(item);
        if (column != kIconColumn || !layer)
            return;
        layer->setVisible(!layer->isVisible(m_mode3D), m_mode3D);
    });
}

void QLayerManager::itemChanged(QTreeWidgetItem* item, int column)
{
    (void)column;
    EventBoundary::run("layer manager rename", [&] {
        HomeDesignLayer* layer = layerOf(item);
        // Icons and rebuilds change items too; only a new title is a rename.
        if (!layer || layer->id() <= kLastDefaultLayerId || item->text(0) == layer->title())
            return;
        // A layer without a name could not be told from the others: the edit is taken back.
        if (item->text(0).trimmed().isEmpty()) {
            item->setText(0, layer->title());
            return;
        }
        pushStep(new PropertyModifyCommand(layer, "title"));
        setLayerTitle(layer, item->text(0));
    });
}
