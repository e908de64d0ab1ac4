/*
 * Checks how Q3dObjectOpFrame fills its operation, property and material panes for the selected 3D
 * object, and what it does with widgets it only borrows. MaterialBox plays an object with editable
 * materials and counts how often they are listed, and NotingPanel records the calls the frame
 * passes on to the operation panel. A test lends a panel with setOpWidget, calls setSelection, and
 * then reads the panes' scroll areas and the records. The property editors come from a
 * PropertyManager held by the fixture, so they outlive the frame. Panels that live on the stack
 * have to leave the frame before they go out of scope.
 */
#include "scene3d/BoxScene.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomePillar.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/walls/HomeWall.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties/QPropertyRowBase.h"

#include "ui_Q3dObjectOpFrame.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QMouseEvent>
#include <QSplitter>

namespace {

// A box whose materials the user may edit: one per name, the first bound to the box's part.
class MaterialBox : public BoxObject, public IMaterialEntity
{
public:
    MaterialBox(HomeEntityBase* entity, const std::vector<const char*>& names) : BoxObject(entity)
    {
        // Each material belongs to this box from here on. A test that pushes another one into the
        // list hands it over too, and the destructor ends it with the rest.
        for (const char* name : names)
            owned.push_back(newSlotMaterial(name));
    }
    ~MaterialBox() override
    {
        for (RenderMaterial* m : owned)
            m->destroy();
    }
    // The cast to IMaterialEntity comes before the pointer turns into void*: with two base classes
    // the interface lies at another address than the object, and the caller can only cast back to
    // the interface.
    void* queryInterface(int id) override { return id == InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr; }
    std::vector<RenderMaterial*> materials() override
    {
        // The count shows how often the frame asked, and so how many connections answered one
        // signal.
        ++listings;
        return owned;
    }
    Signal<void()>* materialsChangedSignal() override { return &materialsChanged; }
    // A null part, as in a selection without a pick, never equals the box's part and so gives no
    // material.
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return part == this->part() ? boundToPart : nullptr; }
    Ogre::SubEntity* part() const { return box->entity()->getSubEntity(0); }

    std::vector<RenderMaterial*> owned;
    // Null until a test sets it, so by default a pick of the part names no material.
    RenderMaterial* boundToPart = nullptr;
    Signal<void()> materialsChanged;
    int listings = 0;
};

// An operation panel that notes what the frame hands it, in order.
class NotingPanel : public Q3dControlWidget
{
public:
    // Object and node are noted under the same index. The shared list of calls is what keeps the
    // order between this method and setSelectionDetail.
    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override
    {
        calls.push_back("entity");
        objects.push_back(object);
        nodes.push_back(node);
    }
    void setSelectionDetail(Ogre::SubEntity* part) override
    {
        calls.push_back("detail");
        parts.push_back(part);
    }
    std::vector<std::string> calls;
    std::vector<ObjectBase3d*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<Ogre::SubEntity*> parts;
};

// Holds the frame over a registered property manager. Entities and their 3D objects are kept by
// weak reference, so a test may end one itself and TearDown passes over it.
class Q3dObjectOpFrameTest : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        ServiceRegistry::instance()->registerService(&properties, IPropertyManager::serviceId);
        frame = std::make_unique<Q3dObjectOpFrame>();
    }
    void TearDown() override
    {
        // The frame goes first, as it may still have one of the objects selected. The objects
        // follow, and the entities they were made for come last.
        frame.reset();
        for (auto& object : objects)
            if (object)
                object->destroy();
        for (auto& entity : entities)
            if (entity)
                entity->destroy();
        ViewInputFixture::TearDown();
    }

    // Makes a 3D object of the wanted class for the entity and notes both for TearDown. Further
    // arguments go to the object's constructor after the entity, as the material names do for a
    // MaterialBox.
    template <class Object, class... Args>
    Object* show(HomeEntityBase* entity, Args&&... args)
    {
        entities.emplace_back(entity);
        auto* object = new Object(entity, std::forward<Args>(args)...);
        object->initialise();
        objects.emplace_back(object);
        return object;
    }
    QComboBox* parts() const { return frame->materialWidget()->findChild<QComboBox*>("_cmbSubList"); }
    QWidget* propertyPane() const { return frame->form()->_scrProperty->widget(); }
    QWidget* materialPane() const { return frame->form()->_scrMaterial->widget(); }
    // Tells which entity an editor shows by asking its first row. It gives null when the editor is
    // null, is of another class or has no rows.
    static EntityBase* boundEntity(QWidget* editor)
    {
        auto* common = qobject_cast<QCommonPropertyWidget*>(editor);
        return common && !common->rows().empty() ? common->rows().front()->entity() : nullptr;
    }

    PropertyManager properties;
    std::unique_ptr<Q3dObjectOpFrame> frame;
    std::vector<WeakRef<HomeEntityBase>> entities;
    std::vector<WeakRef<ObjectBase3d>> objects;
};

} // namespace

TEST_F(Q3dObjectOpFrameTest, TheFormStacksThreeTitledPanesInAVerticalSplitter)
{
    Ui::Q3dObjectOpFrame& f = *frame->form();
    EXPECT_EQ(frame->size(), QSize(437, 742));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Q3dObjectOpFrame"));
    EXPECT_EQ(f.splitter->orientation(), Qt::Vertical);
    ASSERT_EQ(f.splitter->count(), 3);
    EXPECT_EQ(f.splitter->widget(0), f._opWidget);
    EXPECT_EQ(f.splitter->widget(1), f._propWidget);
    EXPECT_EQ(f.splitter->widget(2), f._materialWidget);
    EXPECT_EQ(f._lbOp->text(), QStringLiteral("TextLabel"));
    EXPECT_EQ(f._lbProperty->text(), QStringLiteral("属性"));
    EXPECT_EQ(f._lbMaterial->text(), QStringLiteral("材质编辑"));
    for (QScrollArea* area : {f._scrCustomOp, f._scrProperty, f._scrMaterial}) {
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The areas do not stretch their content, so a widget in a pane keeps a height of its own
        // for the pane to be fitted to.
        EXPECT_FALSE(area->widgetResizable());
    }
    ASSERT_NE(frame->materialWidget(), nullptr);
    EXPECT_TRUE(frame->materialWidget()->isHidden());
    // Until a selection puts it into the material pane, the material widget has no parent.
    EXPECT_EQ(frame->materialWidget()->parent(), nullptr);
}

TEST_F(Q3dObjectOpFrameTest, NothingTheFrameMadeOutlivesItAfterSelections)
{
    std::vector<QPointer<QWidget>> made;
    // Listed before the first selection, so these are the children the frame was built with. A
    // QPointer turns null when its widget is deleted, which is what the loop at the end looks for.
    for (QWidget* widget : frame->findChildren<QWidget*>())
        made.emplace_back(widget);
    auto* box = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    NotingPanel panel;
    frame->setOpWidget(&panel);
    frame->setSelection(box, box->sceneNode(), box->part());
    // Clearing takes the contents out of the panes again, the moment at which a widget could be
    // left without a parent to delete it.
    frame->setSelection(nullptr, nullptr, nullptr);

    frame.reset();
    for (const QPointer<QWidget>& widget : made)
        EXPECT_TRUE(widget.isNull()) << widget->objectName().toStdString() << " has no owner left";
    // The panel lives on the stack, so a frame that still had it as a child would delete memory
    // that was never allocated on the heap.
    EXPECT_EQ(panel.parent(), nullptr) << "the lent panel stays its owner's";
}

TEST_F(Q3dObjectOpFrameTest, ASelectionFillsTheThreePanesAndChoosesThePickedPartsMaterial)
{
    auto* box = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood", "steel", "glass"});
    // The pick must lead to the second of three entries, since the first is current without any
    // pick.
    box->boundToPart = box->owned[1];
    NotingPanel panel;
    panel.setWindowTitle(QStringLiteral("家具物件操作面板"));
    frame->setOpWidget(&panel);
    EXPECT_EQ(frame->form()->_scrCustomOp->widget(), &panel);
    EXPECT_EQ(frame->form()->_lbOp->text(), QStringLiteral("家具物件操作面板"));

    frame->setSelection(box, box->sceneNode(), box->part());
    EXPECT_EQ(boundEntity(propertyPane()), box->entity());
    EXPECT_EQ(materialPane(), frame->materialWidget());
    EXPECT_FALSE(frame->materialWidget()->isHidden());
    ASSERT_EQ(parts()->count(), 3);
    EXPECT_EQ(parts()->currentText(), QStringLiteral("steel"));
    // The panel hears of the object before the part of it, and of each once.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"entity", "detail"}));
    EXPECT_EQ(panel.objects.front(), box);
    EXPECT_EQ(panel.nodes.front(), box->sceneNode());
    EXPECT_EQ(panel.parts.front(), box->part());

    // A pick without a bound material leaves the first part current.
    frame->setSelection(box, box->sceneNode(), nullptr);
    EXPECT_EQ(parts()->currentText(), QStringLiteral("wood"));
    // Gives the panel back before it goes out of scope.
    frame->setOpWidget(nullptr);
    EXPECT_EQ(frame->form()->_scrCustomOp->widget(), nullptr);
}

TEST_F(Q3dObjectOpFrameTest, TheSameObjectAgainRefreshesThePanesButConnectsOnlyOnce)
{
    auto* box = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    frame->setSelection(box, nullptr, nullptr);
    frame->setSelection(box, nullptr, nullptr);
    EXPECT_EQ(box->listings, 2) << "each selection lists the materials again";

    // A model finished loading: the new materials appear without a new selection, once.
    box->owned.push_back(newSlotMaterial("cloth"));
    // Two selections made two listings, and this one signal must add exactly one, giving 3. A
    // second connection from the repeated selection would make it 4.
    box->materialsChanged.emit();
    EXPECT_EQ(box->listings, 3);
    EXPECT_EQ(parts()->count(), 2);
    EXPECT_EQ(parts()->itemText(1), QStringLiteral("cloth"));

    // The old object's announcements no longer reach the panel once another is selected.
    auto* other = show<MaterialBox>(new HomePillar, std::vector<const char*>{"stone"});
    frame->setSelection(other, nullptr, nullptr);
    box->materialsChanged.emit();
    // The signal came from the box that is no longer selected, so the count stays where it was.
    EXPECT_EQ(box->listings, 3);
    EXPECT_EQ(parts()->currentText(), QStringLiteral("stone"));
}

TEST_F(Q3dObjectOpFrameTest, TwoObjectsOfOneClassShareTheEditorBoundToTheLaterOne)
{
    // Two entities of one class, so one editor can serve both: the widget in the pane stays the
    // same pointer and only its rows change entity.
    auto* first = show<BoxObject>(new HomeWall);
    auto* second = show<BoxObject>(new HomeWall);
    frame->setSelection(first, nullptr, nullptr);
    QWidget* editor = propertyPane();
    ASSERT_NE(editor, nullptr);
    frame->setSelection(second, nullptr, nullptr);
    EXPECT_EQ(propertyPane(), editor);
    EXPECT_EQ(boundEntity(editor), second->entity());
    // A wall answers no material interface here: the material pane stays empty.
    EXPECT_EQ(materialPane(), nullptr);
    EXPECT_TRUE(frame->materialWidget()->isHidden());
}

TEST_F(Q3dObjectOpFrameTest, ClearingOrLosingTheTargetEmptiesThePanesAndTellsThePanel)
{
    auto* box = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    NotingPanel panel;
    frame->setOpWidget(&panel);
    frame->setSelection(box, nullptr, nullptr);
    QWidget* editor = propertyPane();
    ASSERT_NE(editor, nullptr);

    frame->setSelection(nullptr, nullptr, nullptr);
    EXPECT_EQ(propertyPane(), nullptr);
    EXPECT_EQ(materialPane(), nullptr);
    EXPECT_TRUE(frame->materialWidget()->isHidden());
    EXPECT_EQ(panel.objects.back(), nullptr);
    // Taken out, not deleted: the property manager hands the same editor out again.
    EXPECT_EQ(properties.getPropertyWidget(box->entity(), false), editor);

    // An object that ended since counts as none.
    frame->setSelection(box, nullptr, nullptr);
    box->destroy();
    // The frame's own target is passed on because the local pointer must not be used once
    // destroy() has run. TearDown skips the box for the same reason, through its weak reference.
    frame->setSelection(frame->target(), nullptr, nullptr);
    EXPECT_EQ(propertyPane(), nullptr);
    EXPECT_EQ(materialPane(), nullptr);
    EXPECT_EQ(panel.objects.back(), nullptr);
}

// Each selection shows the panes that have something to show: the operation pane with the
// panel's title when the panel has controls (a title over nothing tells nothing), the
// property pane when the editor has rows, the material pane when the object has parts. The
// upper panes are as high as their content, whose boxes show it whole, and the last shown
// pane takes the rest.
TEST_F(Q3dObjectOpFrameTest, EachSelectionShowsThePanesWithContentEachAsHighAsItNeeds)
{
    frame->resize(437, 742);
    frame->show();
    QApplication::processEvents();
    // This panel has a title but no child widgets, which is how the frame tells a panel without
    // controls from the one below.
    NotingPanel empty;
    empty.setWindowTitle(QStringLiteral("区域操作面板"));
    NotingPanel withButton;
    withButton.setWindowTitle(QStringLiteral("门窗操作面板"));
    withButton.resize(279, 438);
    (new QPushButton(QStringLiteral("开关"), &withButton))->setGeometry(10, 10, 80, 25);
    auto* pillar = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    auto* wall = show<BoxObject>(new HomeWall);
    auto* area = show<MaterialBox>(new HomeArea, std::vector<const char*>{"ground"});
    Ui::Q3dObjectOpFrame& f = *frame->form();
    // Each row gives a panel, an object and the panes expected for them. All rows run on the same
    // frame, so each also checks that nothing of the row before stays shown.
    const struct {
        const char* name;
        Q3dControlWidget* panel;
        ObjectBase3d* object;
        bool opShown, opBoxShown, propertiesShown, materialsShown;
    } cases[] = {
        {"a panel with controls, rows and parts", &withButton, pillar, true, true, true, true},
        {"no panel, rows, no parts", nullptr, wall, false, false, true, false},
        {"a panel without controls, no rows, parts", &empty, area, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->setOpWidget(c.panel);
        frame->setSelection(c.object, nullptr, nullptr);
        // The splitter has to lay out before heights can be read.
        QApplication::processEvents();
        EXPECT_EQ(f._opWidget->isVisible(), c.opShown);
        EXPECT_EQ(f._scrCustomOp->isVisible(), c.opBoxShown);
        EXPECT_EQ(f._propWidget->isVisible(), c.propertiesShown);
        EXPECT_EQ(f._materialWidget->isVisible(), c.materialsShown);
        QWidget* lastShown = nullptr;
        int used = 0;
        for (QWidget* pane : {f._opWidget, f._propWidget, f._materialWidget}) {
            if (!pane->isVisible())
                continue;
            lastShown = pane;
            used += pane->height();
        }
        ASSERT_NE(lastShown, nullptr);
        // A box in the last shown pane may be higher than its content, since that pane takes the
        // rest, and is left out. In the first case both boxes are checked, in the second none, as
        // the property pane is the only one shown.
        for (QScrollArea* box : {f._scrCustomOp, f._scrProperty}) {
            if (box->isVisible() && box->parentWidget() != lastShown)
                EXPECT_EQ(box->viewport()->height(), box->widget()->height()) << box->objectName().toStdString();
        }
        // The title follows the panel even where the pane is hidden, as in the third case.
        EXPECT_EQ(f._lbOp->text(), c.panel ? c.panel->windowTitle() : QString());
        // The flags add up as 0 or 1, and n shown panes have n - 1 handles between them: 1 + 1 + 1
        // - 1 = 2 in the first case, 0 + 1 + 0 - 1 = 0 in the second.
        const int handles = f.splitter->handleWidth() * (c.opShown + c.propertiesShown + c.materialsShown - 1);
        EXPECT_EQ(used + handles, f.splitter->height()) << "the last pane takes the rest";
    }
    // The panels are local and are destroyed before the frame, so the last one is taken out here.
    frame->setOpWidget(nullptr);
}

// A pane the user made higher or lower by dragging the handle below it keeps that height at
// every later selection that shows it, and when the frame is resized; the panes the user did
// not size still fit their content, and the last shown one takes the rest.
TEST_F(Q3dObjectOpFrameTest, APaneTheUserSizedKeepsItsHeightAtLaterSelections)
{
    frame->resize(437, 742);
    frame->show();
    QApplication::processEvents();
    NotingPanel withButton;
    withButton.setWindowTitle(QStringLiteral("门窗操作面板"));
    withButton.resize(279, 438);
    (new QPushButton(QStringLiteral("开关"), &withButton))->setGeometry(10, 10, 80, 25);
    auto* pillar = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    auto* wall = show<BoxObject>(new HomeWall);
    Ui::Q3dObjectOpFrame& f = *frame->form();
    frame->setOpWidget(&withButton);
    frame->setSelection(pillar, nullptr, nullptr);
    QApplication::processEvents();
    // Heights as fitted to the content, taken before the drag: the property pane must come back to
    // its own, the operation pane must not.
    const int fitted = f._opWidget->height();
    const int propertiesFitted = f._propWidget->height();

    // The user drags the handle under the operation pane 120 pixels down.
    QSplitterHandle* handle = f.splitter->handle(1);
    // Sends one mouse event straight to the handle, with the position in the handle's own
    // coordinates. A move is caused by no button but has the left one held, and at the release
    // none is held any more.
    const auto drag = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, handle->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    drag(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    drag(QEvent::MouseMove, grip + QPoint(0, 120), Qt::NoButton, Qt::LeftButton);
    drag(QEvent::MouseButtonRelease, grip + QPoint(0, 120), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    const int dragged = f._opWidget->height();
    // At least 100 of the 120 pixels must have arrived, otherwise the later comparisons would pass
    // with a pane that only fits its content.
    ASSERT_GT(dragged, fitted + 100) << "the drag did not reach the splitter";

    // Adds up the visible panes and the handles between them, and compares the sum with the height
    // of the splitter.
    const auto lastTakesTheRest = [&] {
        int used = 0;
        int shown = 0;
        for (QWidget* pane : {f._opWidget, f._propWidget, f._materialWidget}) {
            if (pane->isVisible()) {
                used += pane->height();
                ++shown;
            }
        }
        return used + (shown - 1) * f.splitter->handleWidth() == f.splitter->height();
    };
    // Another object without the panel, then the first again, then a lower frame.
    frame->setOpWidget(nullptr);
    // The wall comes without a panel, so the sized pane is hidden for a while and its height has
    // to survive that.
    frame->setSelection(wall, nullptr, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(f._opWidget->isVisible());
    frame->setOpWidget(&withButton);
    frame->setSelection(pillar, nullptr, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(f._opWidget->height(), dragged);
    EXPECT_EQ(f._propWidget->height(), propertiesFitted) << "a pane the user did not size fits its content";
    EXPECT_TRUE(lastTakesTheRest());
    // The frame loses 42 pixels, and the last pane has to give them up, not the one the user
    // sized.
    frame->resize(437, 700);
    QApplication::processEvents();
    EXPECT_EQ(f._opWidget->height(), dragged);
    EXPECT_TRUE(lastTakesTheRest());
    frame->setOpWidget(nullptr);
}

TEST_F(Q3dObjectOpFrameTest, DeletingTheFrameLeavesTheBorrowedWidgetsAlive)
{
    auto* box = show<MaterialBox>(new HomePillar, std::vector<const char*>{"wood"});
    // On the heap and deleted by the test at the end, so the QPointer can tell whether the frame
    // deleted it first.
    auto* panel = new NotingPanel;
    frame->setOpWidget(panel);
    frame->setSelection(box, nullptr, nullptr);
    // The editor belongs to the property manager and the panel to this test; the frame only shows
    // them.
    QPointer<QWidget> editor = propertyPane();
    QPointer<QWidget> held = panel;
    frame.reset();
    EXPECT_FALSE(editor.isNull());
    EXPECT_FALSE(held.isNull());
    delete panel;
}
