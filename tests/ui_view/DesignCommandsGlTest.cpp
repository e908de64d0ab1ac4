#include "ViewModesFixture.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/home/HomeDesignLayer.h"
#include "document/storage/ZipArchive.h"
#include "document/walls/WallAttachment.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IPropertyManager.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/Wall3dAttachement.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"
#include "ui/q3dopwidget.h"
#include "ui/Q2DMainFrame.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QEnvEditWidget.h"
#include "ui_QEnvEditWidget.h"
#include "ui/QLayerManager.h"
#include "ui/QMaterialWidget.h"
#include "ui/QSymbolBrowser.h"
#include "ui/QWallOpWidget.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/mouldings/QBezierEditView.h"
#include "ui/mouldings/QDecorateLineProperty.h"
#include "ui/properties/QColorPropertyRow.h"
#include "ui/properties/QPropertyRowBase.h"
#include "ui/properties2d/IPropertyWidget.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "ui_QBezierCurveEditor.h"
#include "ui_QDecorateLineProperty.h"
#include "ui_QLayerManager.h"
#include "ui_QSymbolBrowser.h"
#include "ui_q3dopwidget.h"
#include "web/SharedModelPackage.h"
#include "widgets/IEditorApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// How a command meets the history.
enum class Kind {
    Steps,   // recorded as undo steps, which take back exactly what it did
    Unsaved, // changes nothing that a save writes, and leaves the design unmarked
};

struct Command {
    const char* name;
    // The controls of the program that give the command, as the completeness check names them.
    std::vector<const char*> controls;
    Kind kind;
    std::function<void()> act;
    // What the user does first (switching the view, selecting); it may change the design.
    std::function<void()> prepare = {};
    // The undo steps a Steps command records.
    int steps = 1;
};

// The running program over the fixture design, driven through its windows as a user would.
class DesignCommandsGlTest : public ViewModesFixture {
protected:
    void SetUp() override
    {
        ViewModesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        ASSERT_TRUE(folder.isValid());
    }

    QByteArray saved(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(document()->save(path));
        return readFileBytes(path);
    }

    // The design's text with its save ids numbered afresh in order: deleted entities keep
    // their numbers, so a design undo brought back may number the entities after them anew.
    static QByteArray renumbered(const QByteArray& text)
    {
        static const QRegularExpression saveId(QStringLiteral(" saveId=\"-?[0-9]+\""));
        QString result = QString::fromUtf8(text);
        int next = 0;
        QRegularExpressionMatch match;
        for (int at = result.indexOf(saveId, 0, &match); at >= 0; at = result.indexOf(saveId, at + 1, &match)) {
            const QString numbered = QStringLiteral(" saveId=\"#%1\"").arg(next++);
            result.replace(at, match.capturedLength(), numbered);
        }
        return result.toUtf8();
    }

    // Whether two saves hold the same design: the same entries, the same text but for the
    // numbers of the save ids. Where not, the first line of the text that differs.
    static ::testing::AssertionResult sameDesign(const QByteArray& a, const QByteArray& b)
    {
        if (a == b)
            return ::testing::AssertionSuccess();
        const ZipArchive first = ZipArchive::fromData(a);
        const ZipArchive second = ZipArchive::fromData(b);
        const QList<QByteArray> linesA = renumbered(first.entryData("main.xml")).split('\n');
        const QList<QByteArray> linesB = renumbered(second.entryData("main.xml")).split('\n');
        for (int i = 0; i < std::min(linesA.size(), linesB.size()); ++i)
            if (linesA[i] != linesB[i])
                return ::testing::AssertionFailure() << "the design's text differs:\n  " << linesA[i].toStdString()
                                                     << "\n  " << linesB[i].toStdString();
        if (linesA.size() != linesB.size())
            return ::testing::AssertionFailure() << "the design's text differs in length";
        if (first.entries().size() != second.entries().size())
            return ::testing::AssertionFailure() << "the embedded files differ";
        for (size_t i = 1; i < first.entries().size(); ++i)
            if (first.entries()[i].name != second.entries()[i].name || first.entries()[i].data != second.entries()[i].data)
                return ::testing::AssertionFailure() << "the embedded files differ";
        return ::testing::AssertionSuccess();
    }

    // The plan's tool strip.
    QWallOpWidget* strip() const { return frame2d()->toolPanel(); }
    // The select tool back in the plan, with nothing selected.
    void selectTool()
    {
        if (!strip()->form()._btnSelObj->isChecked())
            strip()->form()._btnSelObj->click();
        IObjectEditor::service()->clearSelection();
    }
    // A click of the plan where the point lies, after a move there.
    void clickPlan(const Vector2& at, Qt::MouseButton button = Qt::LeftButton)
    {
        plan->move(at);
        plan->click(at, button);
    }
    void selectIn2D(HomeEntityBase* entity)
    {
        selectTool();
        IObjectEditor::service()->selectEntity(entity, false);
    }

    // The 3D object of the entity, selected as a click selects it.
    void selectIn3D(HomeEntityBase* entity)
    {
        for (ObjectBase3d* object : scene3d()->objects())
            if (object->entity() == entity)
                selection()->select(object, object->sceneNode(), nullptr);
        tick();
        ASSERT_TRUE(selection()->selected() && selection()->selected()->entity() == entity);
    }
    // A point of the back wall's room face at the height, as far along the wall as its
    // openings leave a stretch of the width whole.
    static Ogre::Vector3 onBackWall(HomeWall* wall, float height, float width = 1.2f)
    {
        for (float x = 0.2f + width / 2; x < 6 - width / 2; x += 0.05f) {
            bool free = true;
            for (WallAttachment* opening : wall->attachments())
                if (opening->isAlive() && std::abs(opening->getPosition() - x) < (opening->getWidth() + width) / 2)
                    free = false;
            if (free)
                return Ogre::Vector3(x, 4.9f, height);
        }
        ADD_FAILURE() << "no free stretch on the back wall";
        return Ogre::Vector3(0, 4.9f, height);
    }

    // A move of the pointer in the 3D view to the pixel, as the mouse delivers it.
    void moveTo3D(const QPoint& at, Qt::MouseButtons held = Qt::NoButton)
    {
        QWidget* target = view()->renderWidget();
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        tick();
    }
    // The pointer brought onto the world point, then a click there.
    void moveAndClick(const Ogre::Vector3& at)
    {
        moveTo3D(screenPoint(at) + QPoint(6, 6));
        moveTo3D(screenPoint(at));
        clickAt(at);
    }

    // A drag of the left button in the 3D view between two pixels, in steps, as the mouse
    // delivers it.
    void drag3D(const QPoint& from, const QPoint& to)
    {
        QWidget* target = view()->renderWidget();
        moveTo3D(from);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            moveTo3D(from + (to - from) * step / 4, Qt::LeftButton);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
        tick();
    }
    // The middle of what a gizmo part draws, where a press takes it.
    static QPoint middleOf(NativeMeshObject* part)
    {
        return screenPoint(subtreeWorldBounds(part->sceneNode()).getCenter());
    }

    // A drag along the tool's level ring (the flattest drawn), taken on its side nearest the
    // camera.
    void turnByLevelRing(Rotate3DViewHandler* tool)
    {
        ASSERT_NE(tool, nullptr);
        NativeMeshObject* level = nullptr;
        for (int i = 0; i < 3; ++i)
            if (tool->ring(i) && (!level || subtreeWorldBounds(tool->ring(i)->sceneNode()).getSize().z
                                                < subtreeWorldBounds(level->sceneNode()).getSize().z))
                level = tool->ring(i);
        ASSERT_NE(level, nullptr);
        const Ogre::AxisAlignedBox ring = subtreeWorldBounds(level->sceneNode());
        const QPoint from = screenPoint(Ogre::Vector3(ring.getCenter().x, ring.getMinimum().y, ring.getCenter().z));
        drag3D(from, from + QPoint(40, 0));
    }

    template <class W = QAbstractButton>
    W* frameControl(const char* name) const
    {
        Q3dObjectOpFrame* frame = window->findChild<Q3dObjectOpFrame*>();
        W* found = frame ? frame->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(found && found->isVisible()) << name;
        return found;
    }

    // A number typed into the box of a panel and entered.
    static void typeNumber(QWidget* box, const QString& number)
    {
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The spin box of the shown row of the field below the widget.
    static QDoubleSpinBox* rowBox(QWidget* below, const char* field)
    {
        for (QPropertyRowBase* row : below->findChildren<QPropertyRowBase*>())
            if (row->isVisible() && row->field() && row->field()->name == field)
                return row->findChild<QDoubleSpinBox*>();
        ADD_FAILURE() << "no row " << field;
        return nullptr;
    }

    template <class Entity>
    static Entity* firstAlive()
    {
        std::vector<HomeEntityBase*> found;
        document()->collectEntities(found, Entity::kTypeId);
        for (HomeEntityBase* entity : found)
            if (entity->isAlive() && !entity->isPreview())
                return static_cast<Entity*>(entity);
        return nullptr;
    }

    // Whether closing the window asks to save: answered with Cancel, the window stays.
    ::testing::AssertionResult closingAsks()
    {
        MessageBoxAnswer answer(2000, QMessageBox::Cancel);
        window->close();
        if (!answer.seen().shown)
            return ::testing::AssertionFailure() << "closing asked nothing";
        if (!window->isVisible())
            return ::testing::AssertionFailure() << "the window closed";
        return ::testing::AssertionSuccess();
    }

    // The controls the program offers for its commands, by object name or, for toolbar
    // buttons and menu entries, by text, that are neither among the named ones nor known to
    // change nothing a save writes.
    std::set<std::string> uncovered(const std::set<std::string>& named) const
    {
        std::set<std::string> offered;
        const auto controlsOf = [&](QWidget* root) {
            for (QAbstractButton* control : root->findChildren<QAbstractButton*>())
                if (control->objectName().startsWith('_'))
                    offered.insert(control->objectName().toStdString());
            for (QComboBox* control : root->findChildren<QComboBox*>())
                if (control->objectName().startsWith('_'))
                    offered.insert(control->objectName().toStdString());
        };
        std::function<void(QMenu*)> entriesOf = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    entriesOf(action->menu());
                // The recent designs are listed by their paths.
                else if (!action->isSeparator() && !action->text().contains('/'))
                    offered.insert(action->text().toStdString());
            }
        };
        controlsOf(strip());
        controlsOf(QSymbolBrowser::instance());
        entriesOf(window->mainMenu());
        QLayerManager* layers = QLayerManager::instance();
        for (const bool in3d : {false, true}) {
            layers->setMode3D(in3d);
            entriesOf(layers->contextMenu());
        }
        auto* toolbar = window->findChild<q3dopwidget*>();
        for (QToolButton* control : toolbar->findChildren<QToolButton*>())
            if (!control->text().isEmpty())
                offered.insert(control->text().toStdString());
        for (QMenu* menu : {toolbar->envCubeMenu(), toolbar->decorateLineMenu(), toolbar->powerMenu()})
            entriesOf(menu);
        for (const auto& [typeId, panel] : toolbar->panels())
            controlsOf(panel);
        if (auto* frame = window->findChild<Q3dObjectOpFrame*>())
            controlsOf(frame->materialWidget());
        if (auto* env = toolbar->envWidget())
            for (QToolButton* control : env->findChildren<QToolButton*>())
                offered.insert(control->text().toStdString());
        if (auto* moulding = window->findChild<QDecorateLineProperty*>(); moulding && moulding->editor())
            controlsOf(moulding->editor());

        // Controls that change nothing a save writes: views and zoom, tools that only arm the
        // next click, the selection and its filter, files of their own, the history, panels
        // and help, the user's settings; and the switch of the door, an animation of the view.
        static const std::set<std::string> unchanging = {
            "_btnSelObj", "_btnZoomIn", "_btnZoomOut", "_cmbZoom", "_btnExpImg", "_btnExpCAD", "_btnHelp",
            "_btnFeedback", "_btnLayers", "_btnSkyGround", "_chArea", "_chCeiling", "_chDoor", "_chLampLight",
            "_chObject", "_chPillar", "_chPointLight", "_chRule", "_chText", "_chWall", "_chWindow", "_btnFindRef",
            "新建", "打开", "保存", "另存为", "撤销", "重做", "关于", "退出", "注销并退出",
            "隐藏(3D)", "显示(3D)", "只显示该图层(3D)", "显示所有图层(3D)",
            "选取对象", "装饰线", "电路", "环境反射球", "图层管理", "设置",
            "_cmbSubList", "_btnCancel", "_btnLoad", "_btnSave", "_btnGeneratePoly",
            // Sharing sends the model away; the materials' defaults go to the shipped library.
            "_btnShareRes", "_btnSaveMatDef",
            // A download is one undo step that gives back the bytes saved before it: the shared
            // model test drives it against the stand-in service.
            "_btnDownload",
        };
        std::set<std::string> left;
        for (const std::string& control : offered)
            if (!named.count(control) && !unchanging.count(control))
                left.insert(control);
        return left;
    }

    QTemporaryDir folder;
};

} // namespace

// Every command that changes the design, given through the program's own controls: wherever a
// save after it writes other bytes than a save before it, the design is marked modified and
// closing asks to save; a command of the history is undone back to the bytes saved before it
// and redone to those after it.
TEST_F(DesignCommandsGlTest, EveryCommandThatChangesWhatASaveWritesMarksTheDesign)
{
    HomeObject* box = firstAlive<HomeObject>();
    HomeWall* wall = firstAlive<HomeWall>();
    HomeLampLight* lamp = firstAlive<HomeLampLight>();
    ASSERT_TRUE(box && wall && lamp);
    const QString chair = appFilePath(QStringLiteral("/innersymbol/chair.dxf"));
    const auto layer = [](int id) { return document()->findLayer(id); };
    // The wall tools look at the back wall from this near, in front of the lamps the plan's
    // rows hang in the room.
    constexpr float kWallDistance = 2.0f;
    // Where the wall tools work, found free of openings as each row starts.
    Ogre::Vector3 spot;
    const auto lookAtTheWall = [&](float height) {
        in3D();
        spot = onBackWall(wall, height);
        lookAt(spot, kWallDistance);
        nextFrame();
    };

    const Command table[] = {
        // The plan's tools.
        {"a wall", {"_btnAddWall"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddWall->click();
             clickPlan({8, 0});
             clickPlan({8, 3});
             clickPlan({8, 3}, Qt::RightButton);
         },
         [&] { in2D(); }},
        {"a door", {"_btnAddDoor"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddDoor->click();
             clickPlan({3.5f, 5});
         },
         [&] { in2D(); }},
        {"a window", {"_btnAddWnd"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddWnd->click();
             clickPlan({5, 5});
         },
         [&] { in2D(); }},
        {"an object", {"_btnAddObj"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddObj->click();
             clickPlan({1.5f, 1.5f});
         },
         [&] { in2D(); }},
        {"a pillar", {"_btnAddPillar"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddPillar->click();
             clickPlan({5.5f, 0.5f});
         },
         [&] { in2D(); }},
        {"a room", {"_btnAddArea"}, Kind::Steps,
         [&] {
             strip()->form()._btnAddArea->click();
             for (const Vector2& corner : {Vector2(8, 6), Vector2(10, 6), Vector2(10, 8), Vector2(8, 8), Vector2(8, 6)})
                 clickPlan(corner);
         },
         [&] { in2D(); }, 5},
        {"a text", {"_btnText"}, Kind::Steps, [&] { strip()->form()._btnText->click(); }, [&] { in2D(); }},
        {"a dimension rule", {"_btnRule"}, Kind::Steps,
         [&] {
             // From the side of the furniture to a free point.
             strip()->form()._btnRule->click();
             const Vector2 side(box->getPosition2d().x + box->size().x / 2 - 0.05f, box->getPosition2d().y);
             clickPlan(side);
             clickPlan(side + Vector2(1.5f, 0.1f));
         },
         [&] { in2D(); }},
        // The lamps' and ceilings' menu of the strip.
        {"a ceiling lamp", {"吸顶灯"}, Kind::Steps,
         [&] {
             strip()->onPointLight();
             clickPlan({2, 2});
         },
         [&] { in2D(); }},
        {"a spot lamp", {"筒灯"}, Kind::Steps,
         [&] {
             strip()->onLampLight();
             clickPlan({4, 2});
         },
         [&] { in2D(); }},
        {"a ceiling", {"吊顶"}, Kind::Steps,
         [&] {
             strip()->onCeilingRect();
             clickPlan({3, 2});
         },
         [&] { in2D(); }},
        // Edits of the plan's selection.
        {"a move by dragging", {"_btnSelObj"}, Kind::Steps,
         [&] {
             plan->move(Vector2(3, 3));
             plan->press(Vector2(3, 3));
             plan->move(Vector2(3.2f, 3));
             plan->move(Vector2(3.5f, 3));
             plan->release(Vector2(3.5f, 3));
         },
         [&] {
             in2D();
             selectTool();
         }},
        {"a nudge with the arrow keys", {}, Kind::Steps, [&] { plan->key(Qt::Key_Right); },
         [&] {
             in2D();
             selectIn2D(box);
             frame2d()->view()->setFocus();
         }},
        {"to the front", {"_btnToTop"}, Kind::Steps, [&] { strip()->form()._btnToTop->click(); },
         [&] {
             in2D();
             selectIn2D(box);
         }},
        {"to the back", {"_btnToBottom"}, Kind::Steps, [&] { strip()->form()._btnToBottom->click(); },
         [&] {
             in2D();
             selectIn2D(box);
         }},
        {"a field of the plan's panel", {}, Kind::Steps,
         [&] {
             auto* panel = window->findChild<QPropertiesPanel*>();
             ASSERT_NE(panel, nullptr);
             typeNumber(panel->currentWidget()->findChild<QWidget*>(QStringLiteral("_spThickness")), "260");
         },
         [&] {
             in2D();
             selectIn2D(wall);
             IPropertyManager::service()->showEntityProperties(wall, window->geometry().center());
         }},
        // Deleting what earlier rows made: the design's own things serve the rows after.
        {"delete in the plan", {"_btnDeleteObject"}, Kind::Steps, [&] { strip()->form()._btnDeleteObject->click(); },
         [&] {
             in2D();
             selectIn2D(firstAlive<HomePillar>());
         }},
        {"delete from the menu", {"删除"}, Kind::Steps, [&] { window->onDel(); },
         [&] {
             in2D();
             selectIn2D(firstAlive<HomeText>());
         }},
        // The symbol library.
        {"a symbol imported", {"_btnImportDxf"}, Kind::Steps,
         [&] { QSymbolBrowser::instance()->importDxfFile(chair); }, [&] { in2D(); }},
        {"a symbol removed", {"_btnRemoveDxf"}, Kind::Steps,
         [&] {
             QListWidget* list = QSymbolBrowser::instance()->form()->_lstEmbedIcons;
             ASSERT_GT(list->count(), 0);
             list->clearSelection();
             list->item(list->count() - 1)->setSelected(true);
             QSymbolBrowser::instance()->form()->_btnRemoveDxf->click();
         },
         [&] {
             in2D();
             QSymbolBrowser::instance()->importDxfFile(chair);
         }},
        {"a symbol removed once its objects were deleted", {}, Kind::Steps,
         [&] {
             QListWidget* list = QSymbolBrowser::instance()->form()->_lstEmbedIcons;
             list->clearSelection();
             list->item(list->count() - 1)->setSelected(true);
             MessageBoxAnswer refusal(300);
             QSymbolBrowser::instance()->form()->_btnRemoveDxf->click();
             EXPECT_FALSE(refusal.seen().shown) << refusal.seen().text.toStdString();
         },
         [&] {
             // A chair of the symbol placed and deleted in this session: its deletion can be
             // undone, which used to keep the symbol for good.
             in2D();
             QSymbolBrowser::instance()->importDxfFile(chair);
             QListWidget* list = QSymbolBrowser::instance()->form()->_lstEmbedIcons;
             QSymbolBrowser::instance()->onEmbedClick(list->item(list->count() - 1));
             const QString url = QSymbolBrowser::defineOf(list->item(list->count() - 1))->symbol()->symbolUrl();
             selectTool();
             strip()->form()._btnAddObj->click();
             ASSERT_TRUE(strip()->form()._btnAddObj->isChecked());
             clickPlan({1.5f, 3.5f});
             HomeObject* placed = nullptr;
             for (HomeEntityBase* entity : document()->entities())
                 if (auto* object = dynamic_cast<HomeObject*>(entity); object && object->isAlive() && !object->isPreview()
                                                                       && object->symbolUrl() == url)
                     placed = object;
             ASSERT_NE(placed, nullptr);
             selectIn2D(placed);
             strip()->form()._btnDeleteObject->click();
             ASSERT_FALSE(placed->isAlive());
         }},
        // The layers.
        {"a new sub-layer", {"新建子图层"}, Kind::Steps,
         [&] { chooseLayerEntry(layer(1), QStringLiteral("新建子图层")); },
         [&] {
             in2D();
             strip()->form()._btnLayers->click();
         }},
        {"a sub-layer renamed", {"(rename)"}, Kind::Steps,
         [&] {
             QLayerManager* manager = QLayerManager::instance();
             manager->itemOf(layer(1)->children().front())->setText(0, QStringLiteral("卧室"));
         },
         [&] { in2D(); }},
        {"objects put into a layer", {"把选择的对象放入图层(2D平面图)"}, Kind::Steps,
         [&] { chooseLayerEntry(layer(1)->children().front(), QStringLiteral("把选择的对象放入图层(2D平面图)")); },
         [&] {
             in2D();
             selectIn2D(wall);
         }},
        {"the 3D selection put into a layer", {"把选择的对象放入图层(3D)"}, Kind::Steps,
         [&] { chooseLayerEntry(layer(1)->children().front(), QStringLiteral("把选择的对象放入图层(3D)")); },
         [&] {
             in3D();
             selectIn3D(box);
             button(QStringLiteral("图层管理"))->click();
         }},
        {"a layer hidden", {"隐藏(2D平面图)"}, Kind::Unsaved,
         [&] { chooseLayerEntry(layer(0), QStringLiteral("隐藏(2D平面图)")); }, [&] { in2D(); }},
        {"a layer shown", {"显示(2D平面图)"}, Kind::Unsaved,
         [&] { chooseLayerEntry(layer(0), QStringLiteral("显示(2D平面图)")); }, [&] { in2D(); }},
        {"only one layer shown", {"只显示该图层(2D平面图)"}, Kind::Unsaved,
         [&] { chooseLayerEntry(layer(0), QStringLiteral("只显示该图层(2D平面图)")); }, [&] { in2D(); }},
        {"every layer shown", {"显示所有图层(2D平面图)"}, Kind::Unsaved,
         [&] { chooseLayerEntry(layer(0), QStringLiteral("显示所有图层(2D平面图)")); }, [&] { in2D(); }},
        {"a layer's objects selected", {"选择该层所有对象"}, Kind::Unsaved,
         [&] { chooseLayerEntry(layer(0), QStringLiteral("选择该层所有对象")); }, [&] { in2D(); }},

        // The 3D toolbar.
        {"the sun's brightness", {"环境光照"}, Kind::Steps,
         [&] {
             QWidget* panel = IEditorApp::service()->current3DOperationPanel();
             ASSERT_NE(panel, nullptr);
             QDoubleSpinBox* box = rowBox(panel, "directLightBrightness");
             ASSERT_NE(box, nullptr);
             typeNumber(box, box->textFromValue(box->value() + 0.5));
         },
         [&] {
             in3D();
             button(QStringLiteral("环境光照"))->click();
         }},
        // The selection frame's panels.
        {"the lamp switched", {"_btnToggleLight"}, Kind::Steps,
         [&] { frameControl("_btnToggleLight")->click(); }, [&] {
             in3D();
             selectIn3D(lamp);
         }},
        {"a field of the furniture", {}, Kind::Steps,
         [&] {
             QDoubleSpinBox* x = rowBox(window->findChild<Q3dObjectOpFrame*>(), "position");
             ASSERT_NE(x, nullptr);
             typeNumber(x, x->textFromValue(x->value() + 250)); // millimetres
         },
         [&] {
             in3D();
             selectIn3D(box);
         }},
        {"a colour of its material", {}, Kind::Steps,
         [&] {
             for (QColorPropertyRow* row : window->findChild<Q3dObjectOpFrame*>()->materialWidget()->findChildren<QColorPropertyRow*>())
                 if (row->isVisible() && row->field()->name == "color") {
                     row->lineEdit()->selectAll();
                     QTest::keyClicks(row->lineEdit(), QStringLiteral("FF0000"));
                     QTest::keyClick(row->lineEdit(), Qt::Key_Return);
                     return;
                 }
             ADD_FAILURE() << "no colour box";
         },
         [&] {
             in3D();
             selectIn3D(box);
         }},
        {"reflection switched on", {"_chkEnvReflect"}, Kind::Steps,
         [&] { frameControl("_chkEnvReflect")->click(); }, [&] {
             in3D();
             selectIn3D(box);
         }},
        // The wall tools, on a stretch of the back wall that no opening takes.
        {"a moulding", {"踢脚线"}, Kind::Steps,
         [&] {
             menuEntry(QStringLiteral("装饰线"), QStringLiteral("踢脚线"))->trigger();
             moveAndClick(spot);
             QTest::keyClick(view()->renderWidget(), Qt::Key_Escape);
         },
         [&] { lookAtTheWall(0.4f); }},
        {"a cornice", {"石膏线"}, Kind::Steps,
         [&] {
             menuEntry(QStringLiteral("装饰线"), QStringLiteral("石膏线"))->trigger();
             moveAndClick(spot);
             QTest::keyClick(view()->renderWidget(), Qt::Key_Escape);
         },
         [&] { lookAtTheWall(2.5f); }},
        {"a moulding's profile applied", {"_btnEditShape", "_btnApply"}, Kind::Steps,
         [&] {
             auto* panel = window->findChild<QDecorateLineProperty*>();
             ASSERT_TRUE(panel && panel->isVisible());
             panel->form()->_btnEditShape->click();
             QBezierCurveEditor* editor = panel->editor();
             ASSERT_NE(editor, nullptr);
             QBezierEditView* editView = editor->view();
             QTest::mouseClick(editView->viewport(), Qt::LeftButton, Qt::NoModifier, editView->mapFromScene(QPointF(1, 6)));
             editor->form()->_btnApply->click();
             editor->close();
         },
         [&] {
             in3D();
             HomeEntityBase* moulding = nullptr;
             for (HomeEntityBase* entity : document()->entities())
                 if (entity->className() == std::string("HomeDecorateLine") && entity->isAlive())
                     moulding = entity;
             ASSERT_NE(moulding, nullptr);
             selectIn3D(moulding);
         }},
        {"a power box", {"配电箱"}, Kind::Steps,
         [&] {
             menuEntry(QStringLiteral("电路"), QStringLiteral("配电箱"))->trigger();
             moveAndClick(spot);
         },
         [&] { lookAtTheWall(1.5f); }},
        {"a power panel", {"电路面板"}, Kind::Steps,
         [&] {
             menuEntry(QStringLiteral("电路"), QStringLiteral("电路面板"))->trigger();
             moveAndClick(spot + Ogre::Vector3(0.4f, 0, -0.4f));
             QTest::keyClick(view()->renderWidget(), Qt::Key_Escape);
         },
         [&] { lookAtTheWall(1.5f); }},
        {"a power line", {"强电布线"}, Kind::Steps,
         [&] {
             menuEntry(QStringLiteral("电路"), QStringLiteral("强电布线"))->trigger();
             for (const Ogre::Vector3& step : {Ogre::Vector3(-0.5f, 0, -0.6f), Ogre::Vector3(0.5f, 0, -0.6f),
                                               Ogre::Vector3(0.5f, 0, 0.5f)})
                 moveAndClick(spot + step);
             QTest::keyClick(view()->renderWidget(), Qt::Key_Escape);
         },
         [&] { lookAtTheWall(1.2f); }},
        {"the power lines picked", {"选取布线"}, Kind::Unsaved,
         [&] {
             menuEntry(QStringLiteral("电路"), QStringLiteral("选取布线"))->trigger();
             moveAndClick(spot + Ogre::Vector3(0, 0, -0.6f));
             QTest::keyClick(view()->renderWidget(), Qt::Key_Escape);
         },
         [&] { lookAtTheWall(1.2f); }},
        {"the door opened", {"_btnToggleOpen"}, Kind::Unsaved,
         [&] {
             QAbstractButton* toggle = frameControl("_btnToggleOpen");
             ASSERT_NE(toggle, nullptr);
             toggle->click();
         },
         [&] {
             in3D();
             button(QStringLiteral("选取对象"))->click();
             // The wall's 3D object makes those of its openings.
             auto* walled = dynamic_cast<Wall3dObject*>(objectOf<HomeWall>());
             ASSERT_TRUE(walled && !walled->children().empty());
             for (auto* opening : walled->children())
                 if (opening->entity() && opening->entity()->typeId() == HomeDoor::kTypeId && opening->entity()->isAlive())
                     selection()->select(opening, opening->sceneNode(), nullptr);
             tick();
         }},
        {"a move with the arrows", {"移动"}, Kind::Steps,
         [&] {
             auto* tool = window->findChild<q3dopwidget*>()->operateTool<Move3DViewHandler>();
             ASSERT_TRUE(tool && tool->arrow(0));
             const QPoint from = middleOf(tool->arrow(0));
             drag3D(from, from + QPoint(40, 0));
         },
         [&] {
             in3D();
             lookAt(boxCentre());
             button(QStringLiteral("移动"))->click();
             selectIn3D(box);
             currentFrame();
         }},
        {"a turn with the rings", {"旋转"}, Kind::Steps,
         [&] {
             ASSERT_NO_FATAL_FAILURE(turnByLevelRing(window->findChild<q3dopwidget*>()->operateTool<Rotate3DViewHandler>()));
         },
         [&] {
             in3D();
             lookAt(boxCentre());
             button(QStringLiteral("旋转"))->click();
             selectIn3D(box);
             currentFrame();
         }},
        {"a resize with the handles", {"缩放"}, Kind::Steps,
         [&] {
             auto* tool = window->findChild<q3dopwidget*>()->operateTool<Scale3DViewHandler>();
             ASSERT_TRUE(tool && !tool->handles().empty());
             const QPoint from = middleOf(tool->handles().front());
             drag3D(from, from + QPoint(30, 0));
         },
         [&] {
             in3D();
             lookAt(boxCentre());
             button(QStringLiteral("缩放"))->click();
             selectIn3D(box);
             currentFrame();
         }},
        {"a reflection sphere", {"创建"}, Kind::Steps,
         [&] { menuEntry(QStringLiteral("环境反射球"), QStringLiteral("创建"))->trigger(); }, [&] { in3D(); }},
        {"the spheres hidden", {"隐藏"}, Kind::Unsaved,
         [&] { menuEntry(QStringLiteral("环境反射球"), QStringLiteral("隐藏"))->trigger(); }, [&] { in3D(); }},
        {"the spheres shown", {"显示"}, Kind::Unsaved,
         [&] { menuEntry(QStringLiteral("环境反射球"), QStringLiteral("显示"))->trigger(); }, [&] { in3D(); }},
        {"the sphere a reflection mirrors", {"_cmbEnvCubeSel"}, Kind::Steps,
         [&] {
             // The sphere made above, which the reflection switched on before it could not name.
             auto* cubes = frameControl<QComboBox>("_cmbEnvCubeSel");
             ASSERT_TRUE(cubes && cubes->count() > 1);
             cubes->setCurrentIndex(cubes->count() - 1);
         },
         [&] {
             in3D();
             selectIn3D(box);
         }},
        {"a model imported for the furniture", {"_btnImportFBX"}, Kind::Steps,
         [&] {
             // What the import stores once it has read the file the dialog chose.
             const QByteArray mesh = boxMesh(Ogre::Vector3(0.8f, 0.5f, 0.7f));
             FbxObjectEntity part;
             part.setRefMesh(meshFileName(mesh));
             part.setObjectName(QStringLiteral("柜体"));
             std::vector<FbxObjectEntity*> parts{&part};
             QString error;
             EXPECT_TRUE(storeImportedModel(box, partListBytes(parts), {{meshFileName(mesh), mesh}}, &error))
                 << error.toStdString();
         },
         [&] {
             in3D();
             selectIn3D(box);
         }},
        {"the sun turned with its rings", {"照射方向"}, Kind::Steps,
         [&] {
             auto* panel = qobject_cast<QEnvEditWidget*>(IEditorApp::service()->current3DOperationPanel());
             ASSERT_NE(panel, nullptr);
             panel->form()->_btnRotateDirLight->click();
             currentFrame();
             ASSERT_NO_FATAL_FAILURE(turnByLevelRing(panel->directionHandler()));
             panel->form()->_btnRotateDirLight->click();
         },
         [&] {
             in3D();
             lookAt(boxCentre());
             button(QStringLiteral("环境光照"))->click();
             currentFrame();
         }},
        {"delete in 3D", {}, Kind::Steps, [&] { window->onDel(); },
         [&] {
             in3D();
             selectIn3D(firstAlive<HomePointLight>());
         }},
    };

    std::set<std::string> exercised;
    for (const Command& c : table)
        for (const char* control : c.controls)
            exercised.insert(control);
    EXPECT_EQ(uncovered(exercised), std::set<std::string>{}) << "controls the table does not name";

    for (const Command& c : table) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            ASSERT_NO_FATAL_FAILURE(c.prepare());
        tick();
        window->onSave();
        finishWork();
        ASSERT_FALSE(window->isModified());
        const QByteArray before = readFileBytes(window->path());
        const int steps = commands()->undoCount();

        ASSERT_NO_FATAL_FAILURE(c.act());
        tick();
        const QByteArray after = saved("after.homx");
        if (c.kind == Kind::Unsaved) {
            EXPECT_EQ(after, before) << sameDesign(after, before).message() << "\na save writes what the command changed";
            EXPECT_FALSE(window->isModified());
            EXPECT_EQ(commands()->undoCount(), steps);
            continue;
        }
        EXPECT_NE(after, before) << "the command changed nothing that a save writes";
        EXPECT_TRUE(window->isModified());
        // Closing a design that is not marked would close the window for good.
        if (window->isModified())
            EXPECT_TRUE(closingAsks());
        EXPECT_EQ(commands()->undoCount(), steps + c.steps);
        for (int i = 0; i < c.steps; ++i)
            window->onUndo();
        tick();
        EXPECT_TRUE(sameDesign(saved("undone.homx"), before)) << "undo took back something else";
        EXPECT_FALSE(window->isModified());
        for (int i = 0; i < c.steps; ++i)
            window->onRedo();
        tick();
        EXPECT_TRUE(sameDesign(saved("redone.homx"), after));
        EXPECT_TRUE(window->isModified());
    }
}
