/*
 * Tests the layer panel against a real document: its tree, its context menu and the eye icons that
 * hide and show layers. Most actions go through choose or click, which find the layer's item, send
 * mouse events and leave the effect to be read from the document, the icons or the editor's
 * selection. The plan and the 3D view have separate visibility flags; false as the argument of
 * isVisible means the plan, true the 3D view, and setMode3D decides which one the panel works on.
 * Creating, renaming and filling layers are undo steps, while hiding and showing are not.
 */
#include "PanelFixture.h"
#include "plan2d/PlanSamples.h"

#include "ui/QLayerManager.h"
#include "ui_QLayerManager.h"

#include "document/home/HomeDesignLayer.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

using namespace PlanSamples;

namespace {

// Draws the icon at one fixed size and in one pixel format, so that pictures of two icons can be
// compared with ==.
QImage iconPicture(const QIcon& icon)
{
    return icon.pixmap(23, 23).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourcePicture(const char* name)
{
    return iconPicture(QIcon(QStringLiteral(":/icon/Resources/") + QLatin1String(name)));
}

// The contrast ratio of two colours, from their relative luminance (WCAG 2).
double contrast(const QColor& a, const QColor& b)
{
    // Each channel is first turned from its stored sRGB value into linear light, then weighted;
    // the weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black against
    // white gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class LayerManagerTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, so that the document exists when the manager builds its
        // tree from it.
        PanelFixture::SetUp();
        manager = std::make_unique<QLayerManager>();
        manager->resize(339, 517);
        manager->show();
        // Lets the shown widget finish its layout, since the clicks below are aimed at item
        // positions.
        QApplication::processEvents();
    }

    // The manager goes before the base fixture is torn down, so it never outlives the document
    // whose layers its items refer to.
    void TearDown() override
    {
        manager.reset();
        PanelFixture::TearDown();
    }

    QTreeWidget* tree() const { return manager->form()->_treLayerStruct; }
    static HomeDesignLayer* layer(int id) { return doc()->findLayer(id); }

    // Searches the tree level by level from the root and returns null when no item carries the
    // layer. Tests call it anew after each change instead of keeping the pointer, because
    // rebuilding the tree can replace the items.
    QTreeWidgetItem* itemOf(const HomeDesignLayer* wanted) const
    {
        QList<QTreeWidgetItem*> open{manager->rootItem()};
        while (!open.isEmpty()) {
            QTreeWidgetItem* item = open.takeFirst();
            if (QLayerManager::layerOf(item) == wanted)
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                open.append(item->child(i));
        }
        return nullptr;
    }

    bool showsVisibleIcon(const QTreeWidgetItem* item) const
    {
        return iconPicture(item->icon(QLayerManager::kIconColumn)) == resourcePicture("layer_showed.png");
    }
    bool showsHiddenIcon(const QTreeWidgetItem* item) const
    {
        return iconPicture(item->icon(QLayerManager::kIconColumn)) == resourcePicture("layer_hided.png");
    }

    // An item below a collapsed parent has an empty rectangle, so the item's parents must be
    // expanded for the click to reach it.
    void rightClick(QTreeWidgetItem* item)
    {
        rightClickAt(tree(), tree()->visualItemRect(item).center());
    }
    void click(QTreeWidgetItem* item, int column)
    {
        const QRect row = tree()->visualItemRect(item);
        // Aims 12 pixels inside the column. With the name column 180 wide and the tree not
        // scrolled, a click on column 1 lands at x = 192.
        const QPoint at(tree()->columnViewportPosition(column) + 12, row.center().y());
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }

    // Opens the menu on the layer's item and chooses the action with the text.
    void choose(HomeDesignLayer* target, const QString& text)
    {
        rightClick(itemOf(target));
        // The right click must have made the target the current layer, or the action would work on
        // another one. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(manager->currentLayer(), target);
        QAction* found = nullptr;
        for (QAction* action : manager->contextMenu()->actions())
            if (action->text() == text)
                found = action;
        ASSERT_TRUE(found) << text.toStdString();
        // trigger runs the action without the menu, so the menu is closed first and does not stay
        // open over the tree for the next click.
        manager->contextMenu()->hide();
        found->trigger();
    }

    static HomePillar* pillarOn(int layerId, const Vector2& at)
    {
        // addPillar comes first and the layer is set directly afterwards, so this preparation adds
        // no undo step that a test would have to count.
        HomePillar* pillar = addPillar(at);
        pillar->setLayerId(layerId);
        return pillar;
    }

    // Every item shows its layer's flag for the manager's view, sub-layers as top layers.
    void expectIconsFollowTheLayers(const std::string& after) const
    {
        QList<QTreeWidgetItem*> open{manager->rootItem()};
        while (!open.isEmpty()) {
            QTreeWidgetItem* item = open.takeFirst();
            // The children are queued before the item is judged, so sub-layers are reached even
            // through the root, which has no layer and is skipped below.
            for (int i = 0; i < item->childCount(); ++i)
                open.append(item->child(i));
            if (const HomeDesignLayer* shown = QLayerManager::layerOf(item)) {
                const bool visible = shown->isVisible(manager->isMode3D());
                // Both pictures are checked: an icon that matches neither of them fails one of the
                // two lines, whichever state the layer has.
                EXPECT_EQ(showsVisibleIcon(item), visible) << after << ": layer " << shown->id();
                EXPECT_EQ(showsHiddenIcon(item), !visible) << after << ": layer " << shown->id();
            }
        }
    }

    std::unique_ptr<QLayerManager> manager;
};

TEST_F(LayerManagerTest, TreeShowsTheRootOverTheDefaultLayers)
{
    QTreeWidgetItem* root = manager->rootItem();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0), root);
    EXPECT_EQ(root->text(0), QStringLiteral("房屋设计"));
    // The root stands for the whole design and carries no layer, which is why clicks on it have no
    // effect.
    EXPECT_FALSE(root->data(0, QLayerManager::kLayerRole).isValid());
    EXPECT_TRUE(root->isExpanded());

    const QStringList titles{"户型图", "规划布置", "地面", "天花布置", "电路", "其它"};
    ASSERT_EQ(root->childCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        EXPECT_EQ(item->text(0), titles[i]);
        // The items follow the order of the document's layers, so the same index names both.
        EXPECT_EQ(QLayerManager::layerOf(item), doc()->layers()[i]);
        EXPECT_FALSE(item->flags() & Qt::ItemIsEditable) << "default layers keep their names";
        EXPECT_TRUE(showsVisibleIcon(item));
    }
    EXPECT_EQ(tree()->columnCount(), 2);
    EXPECT_TRUE(tree()->isHeaderHidden());
    EXPECT_EQ(tree()->columnWidth(0), 180);
    EXPECT_EQ(manager->objectName(), QStringLiteral("QLayerManager"));
}

TEST_F(LayerManagerTest, MenuTextsFollowTheMode)
{
    // An empty text stands for a separator. The positions matter: index 5 is the action that
    // selects the layer's objects, which is enabled only for the plan.
    struct Case {
        bool in3d;
        QStringList texts;
        bool selectEnabled;
    };
    const Case cases[] = {
        {true,
         {"隐藏(3D)", "显示(3D)", "只显示该图层(3D)", "显示所有图层(3D)", "", "选择该层所有对象", "把选择的对象放入图层(3D)",
          "", "新建子图层"},
         false},
        {false,
         {"隐藏(2D平面图)", "显示(2D平面图)", "只显示该图层(2D平面图)", "显示所有图层(2D平面图)", "", "选择该层所有对象",
          "把选择的对象放入图层(2D平面图)", "", "新建子图层"},
         true},
    };
    for (const Case& c : cases) {
        manager->setMode3D(c.in3d);
        const QList<QAction*> actions = manager->contextMenu()->actions();
        ASSERT_EQ(actions.size(), c.texts.size());
        for (int i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i]->isSeparator(), c.texts[i].isEmpty()) << i;
            EXPECT_EQ(actions[i]->text(), c.texts[i]) << i;
        }
        EXPECT_EQ(actions[5]->isEnabled(), c.selectEnabled);
    }
}

TEST_F(LayerManagerTest, HidingInThePlanLeavesThe3dFlagAndTurnsTheIcon)
{
    HomePillar* pillar = pillarOn(1, {1, 1});
    choose(layer(1), QStringLiteral("隐藏(2D平面图)"));

    EXPECT_FALSE(layer(1)->isVisible(false));
    EXPECT_TRUE(layer(1)->isVisible(true));
    // The pillar follows its layer in the plan and, like the layer, stays visible in 3D.
    EXPECT_FALSE(pillar->isVisible(false));
    EXPECT_TRUE(pillar->isVisible(true));
    EXPECT_TRUE(showsHiddenIcon(itemOf(layer(1))));
    EXPECT_TRUE(showsVisibleIcon(itemOf(layer(0))));

    // The 3D mode shows the 3D flags, then hiding there leaves the plan's flag as it was.
    manager->setMode3D(true);
    // Layer 1 was hidden in the plan only, so its icon turns back to the open eye as soon as the
    // manager works for the 3D view.
    EXPECT_TRUE(showsVisibleIcon(itemOf(layer(1))));
    choose(layer(2), QStringLiteral("隐藏(3D)"));
    EXPECT_FALSE(layer(2)->isVisible(true));
    EXPECT_TRUE(layer(2)->isVisible(false));
    EXPECT_TRUE(showsHiddenIcon(itemOf(layer(2))));

    choose(layer(2), QStringLiteral("显示(3D)"));
    EXPECT_TRUE(layer(2)->isVisible(true));
    EXPECT_TRUE(showsVisibleIcon(itemOf(layer(2))));
}

TEST_F(LayerManagerTest, IconColumnClicksHideAndShowAndTheNameColumnDoesNothing)
{
    HomePillar* pillar = pillarOn(3, {1, 1});
    QTreeWidgetItem* item = itemOf(layer(3));

    click(item, 0);
    EXPECT_TRUE(layer(3)->isVisible(false));
    EXPECT_TRUE(showsVisibleIcon(item));

    // One click turns the flag that the icon shows, so the second click below brings the layer and
    // its pillar back.
    click(item, 1);
    EXPECT_FALSE(layer(3)->isVisible(false));
    EXPECT_FALSE(pillar->isVisible(false));
    EXPECT_TRUE(showsHiddenIcon(item));

    click(item, 1);
    EXPECT_TRUE(layer(3)->isVisible(false));
    EXPECT_TRUE(pillar->isVisible(false));
    EXPECT_TRUE(showsVisibleIcon(item));

    // The root carries no layer.
    click(manager->rootItem(), 1);
    // A click on the root's icon column must not be taken as hiding everything.
    for (HomeDesignLayer* top : doc()->layers())
        EXPECT_TRUE(top->isVisible(false));
}

TEST_F(LayerManagerTest, RightClickOnTheRootOrOnEmptySpaceOpensNoMenu)
{
    rightClick(manager->rootItem());
    EXPECT_FALSE(manager->contextMenu()->isVisible());
    EXPECT_EQ(manager->currentLayer(), nullptr);

    // A point 5 pixels above the lower edge of the viewport; the ASSERT makes sure that the few
    // rows do not reach that far.
    const QPoint empty(20, tree()->viewport()->height() - 5);
    ASSERT_EQ(tree()->itemAt(empty), nullptr);
    rightClickAt(tree(), empty);
    EXPECT_FALSE(manager->contextMenu()->isVisible());
    EXPECT_EQ(manager->currentLayer(), nullptr);

    // The same gesture on a layer does open the menu, so the checks above did not pass merely
    // because the right click fails to arrive.
    rightClick(itemOf(layer(4)));
    EXPECT_TRUE(manager->contextMenu()->isVisible());
    EXPECT_EQ(manager->currentLayer(), layer(4));
    EXPECT_EQ(manager->currentItem(), itemOf(layer(4)));
    manager->contextMenu()->hide();
}

TEST_F(LayerManagerTest, ShowOnlyOneTopLayerHidesTheOthersWithTheirSubLayers)
{
    HomeDesignLayer* sub = layer(2)->createChild();
    // The sub-layer was made straight on the document and not through the menu, so the tree is
    // rebuilt before itemOf can find it.
    manager->rebuildTree();
    HomePillar* onSub = pillarOn(sub->id(), {1, 1});
    HomePillar* onKept = pillarOn(0, {2, 2});
    HomePillar* onOther = pillarOn(100, {3, 3});

    choose(layer(0), QStringLiteral("只显示该图层(2D平面图)"));
    for (HomeDesignLayer* top : doc()->layers()) {
        EXPECT_EQ(top->isVisible(false), top == layer(0)) << top->id();
        // Showing one layer alone in the plan leaves the 3D flags of all top layers on.
        EXPECT_TRUE(top->isVisible(true));
        EXPECT_EQ(showsVisibleIcon(itemOf(top)), top == layer(0)) << top->id();
    }
    EXPECT_FALSE(sub->isVisible(false));
    EXPECT_FALSE(onSub->isVisible(false));
    EXPECT_FALSE(onOther->isVisible(false));
    EXPECT_TRUE(onKept->isVisible(false));
    EXPECT_TRUE(showsHiddenIcon(itemOf(sub))) << "a sub-layer's icon follows its layer too";

    choose(layer(0), QStringLiteral("显示所有图层(2D平面图)"));
    for (HomeDesignLayer* top : doc()->layers())
        EXPECT_TRUE(top->isVisible(false));
    // Showing all layers reaches the sub-layers too, not just the top layers in the loop.
    EXPECT_TRUE(sub->isVisible(false));
    EXPECT_TRUE(onSub->isVisible(false));
}

TEST_F(LayerManagerTest, SelectingALayerWithoutObjectsLeavesTheToolAlone)
{
    int toolSwitches = 0;
    SignalSaferGroup connections;
    connections.connectFunction(editor->selectingFromOutside, [&] { ++toolSwitches; });
    HomePillar* other = pillarOn(0, {5, 5});
    editor->selectEntity(other, false);

    // Layer 3 holds two entities, but one is no longer alive and the other is only a preview.
    // Neither counts as an object of the layer, so the layer is treated as empty.
    HomePillar* deleted = pillarOn(3, {1, 1});
    deleted->setAlive(false);
    auto* preview = new HomePillar;
    preview->setPreview(true);
    preview->setLayerId(3);
    doc()->addEntity(preview);

    choose(layer(3), QStringLiteral("选择该层所有对象"));
    EXPECT_EQ(toolSwitches, 0);
    // The earlier selection stays as well; an empty layer does not clear it.
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{other});
}

TEST_F(LayerManagerTest, SelectingALayerSwitchesTheToolAndSelectsExactlyItsObjects)
{
    std::vector<HomeEntityBase*> seenAtSwitch;
    SignalSaferGroup connections;
    // Copies the selection at the moment of the signal. It still holds the old pillar then, which
    // shows that the tool is switched before the new selection is made.
    connections.connectFunction(editor->selectingFromOutside, [&] { seenAtSwitch = editor->selectedEntities(); });
    HomePillar* a = pillarOn(1, {1, 1});
    HomePillar* elsewhere = pillarOn(2, {2, 2});
    HomePillar* b = pillarOn(1, {3, 3});
    HomeDesignLayer* sub = layer(1)->createChild();
    manager->rebuildTree();
    // This pillar lies on the sub-layer and must stay out of the result: selecting a layer takes
    // its own objects, not those of the layers below it.
    pillarOn(sub->id(), {4, 4});
    editor->selectEntity(elsewhere, false);

    choose(layer(1), QStringLiteral("选择该层所有对象"));
    EXPECT_EQ(seenAtSwitch, std::vector<HomeEntityBase*>{elsewhere}) << "the tool switches before the selection";
    EXPECT_EQ(editor->selectedEntities(), (std::vector<HomeEntityBase*>{a, b}));
}

// An entity shows in each view exactly when its layer does, whatever changed its layer: put
// into a hidden layer it hides and leaves the selection, and undo and redo move it back into
// sight and out again. A door is part of its wall: it stays on the wall's layer.
TEST_F(LayerManagerTest, PutInMakesTheSelectionShowAsItsNewLayerInEveryViewThroughUndoAndRedo)
{
    HomePillar* a = pillarOn(0, {1, 1});
    HomePillar* b = pillarOn(0, {2, 2});
    HomeWall* wall = addWall({0, 4}, {4, 4});
    HomeDoor* door = addDoor(wall, 1);
    // From here on layer 4 is hidden in the plan only and layer 1 in 3D only, so each move below
    // changes what one view shows and leaves the other alone.
    choose(layer(4), QStringLiteral("隐藏(2D平面图)"));
    manager->setMode3D(true);
    choose(layer(1), QStringLiteral("隐藏(3D)"));
    manager->setMode3D(false);

    choose(layer(4), QStringLiteral("把选择的对象放入图层(2D平面图)"));
    EXPECT_EQ(a->layerId(), 0) << "nothing selected, nothing moves";
    // The count is also zero after the two layers were hidden above, so hiding a layer is no undo
    // step.
    EXPECT_EQ(commands.undoCount(), 0);

    // The door is selected along with the pillars, to show that a move skips it and still takes
    // the rest.
    editor->selectEntities(std::vector<HomeEntityBase*>{a, b, door}, false);
    choose(layer(4), QStringLiteral("把选择的对象放入图层(2D平面图)"));
    EXPECT_EQ(a->layerId(), 4);
    EXPECT_EQ(b->layerId(), 4);
    EXPECT_EQ(door->layerId(), -1) << "a door lies on its wall's layer";
    EXPECT_FALSE(a->isVisible(false));
    EXPECT_TRUE(a->isVisible(true));
    EXPECT_EQ(editor->selectedEntities(), std::vector<HomeEntityBase*>{door}) << "the hidden pillars stay selected";

    // One undo brings back both pillars, because the move of the whole selection is a single step.
    commands.undo();
    EXPECT_EQ(a->layerId(), 0);
    EXPECT_TRUE(a->isVisible(false)) << "back on a shown layer, the pillar is still hidden";
    EXPECT_TRUE(b->isVisible(false));
    commands.redo();
    EXPECT_FALSE(a->isVisible(false));
    EXPECT_FALSE(b->isVisible(false));

    // Into a layer hidden in the other view only: each view follows its own flag.
    editor->selectEntities(std::vector<HomeEntityBase*>{wall}, false);
    // Layer 1 is visible in the plan and hidden in 3D, so the wall disappears from the 3D view
    // alone, although the command was given in the plan.
    choose(layer(1), QStringLiteral("把选择的对象放入图层(2D平面图)"));
    EXPECT_TRUE(wall->isVisible(false));
    EXPECT_FALSE(wall->isVisible(true));
    commands.undo();
    EXPECT_TRUE(wall->isVisible(true));

    // Showing the layer shows what is on it now.
    choose(layer(4), QStringLiteral("显示(2D平面图)"));
    // The redo left this pillar on layer 4. Its visibility comes from the layer it is on now, not
    // from layer 0 where it started.
    EXPECT_TRUE(a->isVisible(false));

    // In 3D what moves is the 3D selection, not the plan's: with nothing selected there, nothing.
    manager->setMode3D(true);
    // The plan may still have a selection here; the layer of the pillar must not change because of
    // it.
    choose(layer(100), QStringLiteral("把选择的对象放入图层(3D)"));
    EXPECT_EQ(a->layerId(), 4);
}

// A sub-layer's name is what tells it from the others: a name left empty, or only spaces, is
// taken back, and the layer keeps its own.
TEST_F(LayerManagerTest, ARenameToAnEmptyNameIsTakenBack)
{
    choose(layer(1), QStringLiteral("新建子图层"));
    HomeDesignLayer* sub = layer(1)->children().front();
    QTreeWidgetItem* item = itemOf(sub);
    // Creating the sub-layer was a step itself, so the count is taken after it.
    const int steps = commands.undoCount();
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        item->setText(0, typed);
        EXPECT_EQ(sub->title(), QStringLiteral("新图层"));
        EXPECT_EQ(item->text(0), QStringLiteral("新图层"));
        // Taking the name back is not an edit, so there is nothing to undo.
        EXPECT_EQ(commands.undoCount(), steps);
    }
    // Spaces count only for deciding whether a name is empty; a name that has other characters
    // keeps the spaces around it.
    item->setText(0, QStringLiteral(" 卧室 "));
    EXPECT_EQ(sub->title(), QStringLiteral(" 卧室 "));
}

TEST_F(LayerManagerTest, NewSubLayerIsEditableAndItsRenameIsStored)
{
    HomeDesignLayer* top = layer(100);
    choose(top, QStringLiteral("新建子图层"));

    ASSERT_EQ(top->children().size(), 1u);
    HomeDesignLayer* sub = top->children().front();
    // The first sub-layer gets the first id reserved for children, and the next one takes the id
    // after it, even when it lies deeper in the tree.
    EXPECT_EQ(sub->id(), HomeDesignLayer::kFirstChildId);
    EXPECT_EQ(sub->title(), QStringLiteral("新图层"));
    EXPECT_TRUE(sub->isVisible(false));
    EXPECT_TRUE(sub->isVisible(true));
    QTreeWidgetItem* item = itemOf(sub);
    ASSERT_TRUE(item);
    // The new item must appear below the layer the menu was opened on, and that layer must be
    // expanded, or the new item could not be seen or clicked.
    EXPECT_EQ(item->parent(), itemOf(top));
    EXPECT_TRUE(itemOf(top)->isExpanded());
    EXPECT_EQ(item->text(0), QStringLiteral("新图层"));
    EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);

    item->setText(0, QStringLiteral("卧室家具"));
    EXPECT_EQ(sub->title(), QStringLiteral("卧室家具"));

    // A second sub-layer under the first takes the next id.
    choose(sub, QStringLiteral("新建子图层"));
    ASSERT_EQ(sub->children().size(), 1u);
    EXPECT_EQ(sub->children().front()->id(), sub->id() + 1);

    // Default layers keep their titles even when an item's text changes.
    itemOf(top)->setText(0, QStringLiteral("改名"));
    // The item's text was changed from code, past the missing edit flag, so this shows that the
    // manager itself refuses to store names of default layers.
    EXPECT_EQ(top->title(), QStringLiteral("其它"));
}

// What the tree shows, one line per item below the root, indented by its depth: the title and
// the layer's id.
static std::string shownTree(const QTreeWidgetItem* item, int depth = 0)
{
    std::string shown;
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        const HomeDesignLayer* layer = QLayerManager::layerOf(child);
        // Two spaces per level: a sub-layer directly under a top layer has depth 1 and its line
        // starts with two spaces. An item without a layer would show as #-1, which no line of
        // documentLayers is expected to match.
        shown += std::string(size_t(depth) * 2, ' ') + child->text(0).toStdString() + " #"
                 + std::to_string(layer ? layer->id() : -1) + "\n" + shownTree(child, depth + 1);
    }
    return shown;
}

// The same lines for the document's layers.
static std::string documentLayers(const std::vector<HomeDesignLayer*>& layers, int depth = 0)
{
    // The format must stay the same as in shownTree, character by character, because the tests
    // compare the two strings directly.
    std::string shown;
    for (const HomeDesignLayer* layer : layers)
        shown += std::string(size_t(depth) * 2, ' ') + layer->title().toStdString() + " #"
                 + std::to_string(layer->id()) + "\n" + documentLayers(layer->children(), depth + 1);
    return shown;
}

// Layers and the layer of each object are saved with the design, so each change of them is one
// undo step, which takes back exactly that change; the tree shows the document's layers after
// the edit, its undo and its redo.
TEST_F(LayerManagerTest, EachLayerEditIsOneUndoStepThatTheTreeFollows)
{
    // Made straight on the document, so it is no undo step itself and remains in place through all
    // the undos below.
    HomeDesignLayer* sub = layer(100)->createChild();
    manager->rebuildTree();
    HomePillar* a = pillarOn(0, {1, 1});
    // Already on layer 4, the target of the last edit. That edit turns the layers (0, 4) into (4,
    // 4), and its undo must give (0, 4) again, not send both pillars to the same layer.
    HomePillar* b = pillarOn(4, {2, 2});
    const auto layersOfObjects = [&] { return std::make_pair(a->layerId(), b->layerId()); };
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"a new sub-layer", [&] { choose(layer(1), QStringLiteral("新建子图层")); }},
        {"a new sub-layer of a sub-layer", [&] { choose(sub, QStringLiteral("新建子图层")); }},
        {"a rename", [&] { itemOf(sub)->setText(0, QStringLiteral("卧室家具")); }},
        {"objects put into a layer",
         [&] {
             editor->selectEntities(std::vector<HomeEntityBase*>{a, b}, false);
             choose(layer(4), QStringLiteral("把选择的对象放入图层(2D平面图)"));
         }},
    };
    // The edits build on each other: each one ends redone, so the next starts from the state it
    // left.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const std::string before = documentLayers(doc()->layers());
        const auto objectsBefore = layersOfObjects();
        const int steps = commands.undoCount();
        e.edit();
        const std::string after = documentLayers(doc()->layers());
        const auto objectsAfter = layersOfObjects();
        // Without this check an edit that does nothing could pass the comparisons below, since
        // before and after would be equal.
        EXPECT_TRUE(after != before || objectsAfter != objectsBefore) << "the edit changed nothing";
        EXPECT_EQ(commands.undoCount(), steps + 1);
        // The tree must follow without a call of rebuildTree, after the edit as well as after its
        // undo and redo.
        EXPECT_EQ(shownTree(manager->rootItem()), after);

        commands.undo();
        EXPECT_EQ(documentLayers(doc()->layers()), before);
        EXPECT_EQ(layersOfObjects(), objectsBefore);
        EXPECT_EQ(shownTree(manager->rootItem()), before);
        commands.redo();
        EXPECT_EQ(documentLayers(doc()->layers()), after);
        EXPECT_EQ(layersOfObjects(), objectsAfter);
        EXPECT_EQ(shownTree(manager->rootItem()), after);
    }
    // Nothing that changes nothing is a step: icons drawn anew, a title typed as it was, the
    // selection put into the layer it is on.
    const int steps = commands.undoCount();
    choose(layer(4), QStringLiteral("隐藏(2D平面图)"));
    itemOf(sub)->setText(0, sub->title());
    choose(layer(4), QStringLiteral("把选择的对象放入图层(2D平面图)"));
    EXPECT_EQ(commands.undoCount(), steps);
}

TEST_F(LayerManagerTest, AfterNewAndOpenTheTreeShowsTheNewLayersAllVisible)
{
    HomeDesignLayer* sub = layer(1)->createChild();
    manager->rebuildTree();
    // The id is kept on its own because sub belongs to the document that is cleared below; after
    // loading, the layer is found again by this number.
    const int subId = sub->id();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layers.homx"));
    ASSERT_TRUE(doc()->save(path));
    // Hidden only after saving, so neither the new document nor the opened one may show this layer
    // as hidden.
    choose(layer(2), QStringLiteral("隐藏(2D平面图)"));

    // New.
    doc()->clear();
    doc()->createDefaults();
    // Emitted once the document has its layers again, because the manager fills its tree from them
    // at this signal.
    documentReset.emit();
    EXPECT_EQ(manager->currentLayer(), nullptr);
    ASSERT_EQ(manager->rootItem()->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(QLayerManager::layerOf(manager->rootItem()->child(i)), doc()->layers()[i]);
        // The sub-layer of the earlier document must be gone from the tree.
        EXPECT_EQ(manager->rootItem()->child(i)->childCount(), 0);
        EXPECT_TRUE(showsVisibleIcon(manager->rootItem()->child(i)));
    }

    // Open.
    doc()->clear();
    doc()->createDefaults();
    ASSERT_TRUE(doc()->load(path));
    documentReset.emit();
    HomeDesignLayer* loaded = doc()->findLayer(subId);
    ASSERT_TRUE(loaded);
    QTreeWidgetItem* item = itemOf(loaded);
    ASSERT_TRUE(item);
    // The loaded sub-layer is back under the layer it was created in, and as a sub-layer it can
    // still be renamed.
    EXPECT_EQ(item->parent(), itemOf(layer(1)));
    EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(showsVisibleIcon(item));
}

TEST_F(LayerManagerTest, ItemsOfThisRunReachTheirOwnLayers)
{
    HomeDesignLayer* sub = layer(3)->createChild();
    manager->rebuildTree();
    // A copy of the list, so that adding the sub-layer does not change the document's own layers.
    std::vector<HomeDesignLayer*> all(doc()->layers());
    all.push_back(sub);
    for (HomeDesignLayer* target : all) {
        // Heap addresses of a 64-bit run lie above what 32 bits can hold.
        ASSERT_GT(reinterpret_cast<quintptr>(target), quintptr(0xFFFFFFFFu));
        rightClick(itemOf(target));
        EXPECT_EQ(manager->currentLayer(), target);
        manager->contextMenu()->hide();

        click(itemOf(target), 1);
        EXPECT_FALSE(target->isVisible(false)) << target->id();
        // The second click shows the layer again, so every target starts out visible, including
        // the sub-layer, which comes last and lies under one of the earlier targets.
        click(itemOf(target), 1);
        EXPECT_TRUE(target->isVisible(false)) << target->id();
    }
}

TEST_F(LayerManagerTest, ScreenshotWithASubLayer)
{
    choose(layer(1), QStringLiteral("新建子图层"));
    choose(layer(3), QStringLiteral("隐藏(2D平面图)"));
    const QImage shot = manager->grab().toImage();
    ASSERT_TRUE(keepArtefact(shot, QStringLiteral("ui_layer_manager.png")));
    EXPECT_EQ(shot.size(), QSize(339, 517));

    // Both icons are drawn in the icon column.
    const QRect shown = tree()->visualItemRect(itemOf(layer(0)));
    const QRect hidden = tree()->visualItemRect(itemOf(layer(3)));
    // Item positions count from the tree's viewport, but the picture shows the whole manager, so
    // the start of the icon column is converted into the manager's coordinates.
    const QPoint origin = tree()->viewport()->mapTo(manager.get(), QPoint(tree()->columnViewportPosition(1), 0));
    const QImage shownCell = shot.copy(origin.x(), origin.y() + shown.y(), 30, shown.height());
    const QImage hiddenCell = shot.copy(origin.x(), origin.y() + hidden.y(), 30, hidden.height());
    // The corner of the cell is taken as the background; any pixel of another colour means that
    // something is drawn there. The last check below makes sure that the two icons are not the
    // same picture.
    const QColor base = shownCell.pixelColor(0, 0);
    EXPECT_TRUE(hasPixelsOtherThan(shownCell, base));
    EXPECT_TRUE(hasPixelsOtherThan(hiddenCell, base));
    EXPECT_NE(shownCell, hiddenCell);
}

// Whatever changes a layer, and whichever view the manager works for, every item shows the
// document's state: a click then always does what its icon offers.
TEST_F(LayerManagerTest, EveryIconShowsItsLayersStateForTheView)
{
    HomeDesignLayer* sub = layer(0)->createChild();
    // Three levels deep, so that the icons are also checked for a layer whose parent is itself a
    // sub-layer.
    HomeDesignLayer* subSub = sub->createChild();
    manager->rebuildTree();
    // The steps run in this order and build on each other; after each one every icon in the tree
    // is compared with its layer. The text names the step in a failure message.
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"a sub-layer hidden through the menu", [&] { choose(sub, QStringLiteral("隐藏(2D平面图)")); }},
        {"the 3D view", [&] { manager->setMode3D(true); }},
        {"a sub-layer's eye clicked in 3D", [&] { click(itemOf(subSub), QLayerManager::kIconColumn); }},
        {"back to the plan", [&] { manager->setMode3D(false); }},
        {"the top layer's eye clicked", [&] { click(itemOf(layer(0)), QLayerManager::kIconColumn); }},
        {"the top layer's eye clicked again", [&] { click(itemOf(layer(0)), QLayerManager::kIconColumn); }},
        {"the 3D view again", [&] { manager->setMode3D(true); }},
        // The electric tools show their layer in 3D without the manager.
        {"a layer shown by a tool", [&] {
             // The first argument is the visibility and the second chooses the 3D view. The layer
             // is hidden first, because showing a layer that is already visible would change
             // nothing.
             layer(4)->setVisible(false, true);
             layer(4)->setVisible(true, true);
             sub->setVisible(false, true);
         }},
        {"shown again after a change made while away", [&] {
             manager->hide();
             // Changed while the manager is hidden; its icons must be right again once it is
             // shown.
             layer(1)->setVisible(false, true);
             manager->show();
         }},
    };
    for (const auto& step : steps) {
        step.act();
        expectIconsFollowTheLayers(step.step);
    }
    // Its eye was clicked in 3D early in the list and no later step showed it in that view, so it
    // is still hidden there.
    EXPECT_FALSE(subSub->isVisible(true));

    // The first click on a hidden sub-layer's eye shows it, and the icon says so.
    manager->setMode3D(false);
    choose(sub, QStringLiteral("隐藏(2D平面图)"));
    // The click must act on the layer's present state. If the icon and the flag had drifted apart,
    // the first click would only hide the layer once more.
    click(itemOf(sub), QLayerManager::kIconColumn);
    EXPECT_TRUE(sub->isVisible(false));
    EXPECT_TRUE(showsVisibleIcon(itemOf(sub)));
}

// On a selected row the style tinted the eye with the highlight colour, a blue eye on a blue
// row: there too each eye, shown or crossed out, stands out from what is drawn around it.
TEST_F(LayerManagerTest, TheEyeOfTheSelectedRowStandsOutFromWhatSurroundsIt)
{
    choose(layer(3), QStringLiteral("隐藏(2D平面图)"));
    // Takes a picture of the icon column's cell in the item's row, from the viewport itself, so
    // item coordinates can be used as they are.
    const auto eyeCell = [this](QTreeWidgetItem* item) {
        const QRect row = tree()->visualItemRect(item);
        const QRect cell(tree()->columnViewportPosition(QLayerManager::kIconColumn), row.y(),
                         tree()->columnWidth(QLayerManager::kIconColumn), row.height());
        return tree()->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // One layer with the open eye and one with the crossed-out eye.
    for (HomeDesignLayer* shown : {layer(0), layer(3)}) {
        SCOPED_TRACE(shown->title().toStdString());
        QTreeWidgetItem* item = itemOf(shown);
        tree()->clearSelection();
        // Taken with nothing selected, to serve both as the mask of the eye and as the measure for
        // the selected row.
        const QImage plain = eyeCell(item);
        tree()->setCurrentItem(item);
        ASSERT_TRUE(item->isSelected());
        const QImage selected = eyeCell(item);
        // The mask comes from the plain picture and is applied to both by coordinates, so they
        // must match in size.
        ASSERT_EQ(plain.size(), selected.size());
        ASSERT_TRUE(keepArtefact(selected, QStringLiteral("ui_layer_selected_eye_%1.png").arg(shown->id())));

        // The eye: what the row not selected draws apart from its background. How well it
        // stands out in a picture: the median, over the eye's edge pixels, of the strongest
        // contrast each has with a pixel beside it outside the eye.
        const QColor background = plain.pixelColor(0, 0);
        // A pixel belongs to the eye when its contrast with the background is above 1.5; on a
        // white background that means a luminance below 0.65. Points outside the picture do not
        // belong to it.
        const auto inEye = [&](int x, int y) {
            return plain.rect().contains(x, y) && contrast(plain.pixelColor(x, y), background) > 1.5;
        };
        const auto standOut = [&](const QImage& picture) {
            std::vector<double> edges;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    if (!inEye(x, y))
                        continue;
                    double strongest = 0;
                    // Looks at the eight neighbours; the pixel itself is left out because it lies
                    // in the eye. Only neighbours outside the eye count, so contrasts within the
                    // drawing do not help.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (picture.rect().contains(x + dx, y + dy) && !inEye(x + dx, y + dy))
                                strongest = std::max(strongest, contrast(picture.pixelColor(x, y),
                                                                         picture.pixelColor(x + dx, y + dy)));
                    // A pixel with eye on all sides keeps 0 and is dropped, which leaves just the
                    // edge.
                    if (strongest > 0)
                        edges.push_back(strongest);
                }
            if (edges.empty())
                return 0.0;
            // Only the middle element has to be in its sorted place. With an even number it is the
            // upper of the two middle ones: of 4 values, index 2, the third smallest.
            std::nth_element(edges.begin(), edges.begin() + long(edges.size() / 2), edges.end());
            return edges[edges.size() / 2];
        };
        const double unselected = standOut(plain);
        // Guards the comparison below: without a visible eye in the plain row the limit would be
        // close to nothing and any picture would pass.
        ASSERT_GT(unselected, 2.0) << "no eye drawn";
        // The highlight may cost at most a tenth of the contrast: if the plain eye reaches 5.0,
        // the selected one needs 4.5.
        EXPECT_GE(standOut(selected), 0.9 * unselected)
            << "the eye is lost on the highlight: " << standOut(selected) << " against " << unselected;
    }
}
