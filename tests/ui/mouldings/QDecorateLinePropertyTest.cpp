/*
 * Follows a moulding's profile from the side panel into the curve editor and back. The panel opens
 * its editor on the selected moulding, the editor works on a copy of the profile, and Apply writes
 * that copy to the target as a command. Two histories are counted apart: the main one in commands,
 * which Apply adds to, and the editor view's own, which holds the edits of the working copy. The
 * last test puts a real 3D object in place of the plain one to see the change reach the mesh.
 */
#include "ProfileEditorFixture.h"
#include "render/HeadlessEngineFixture.h"

#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "scene3d/objects/DecorateLine3dObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/mouldings/QDecorateLineProperty.h"

#include "ui_QBezierCurveEditor.h"
#include "ui_QDecorateLineProperty.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <QPointer>
#include <QPushButton>
#include <map>

namespace {

// The 3D object of a moulding, as the selection hands it to the side panel.
class MouldingObject : public ObjectBase3d
{
public:
    explicit MouldingObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    // Left empty, as the panel needs the object only to learn which entity is selected.
    void applyEntity(HomeEntityBase*) override {}
};

// The two profiles differ in point count and height, so a mix-up shows. This one tops out at y 2,
// a height of 2 * 0.01 = 0.02.
const std::vector<PointValues> kFirstProfile = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{1, 2}, {}, {}}};
const std::vector<PointValues> kSecondProfile = {{{0, 0}, {}, {}}, {{3, 3}, {}, {}}};

class DecorateLinePropertyTest : public HeadlessEngineFixture {
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        first = new HomeDecorateLine(curveOf(kFirstProfile));
        second = new HomeDecorateLine(curveOf(kSecondProfile));
        firstObject = new MouldingObject(first.get());
        secondObject = new MouldingObject(second.get());
        // Made as the selection frame makes it: from the registry, by entity type id.
        std::map<int, Q3dControlWidget*> panels;
        // The map is filled with the widgets of the registered types, and the caller owns them:
        // one is kept, the others are deleted.
        Q3dControlWidget::createRegisteredWidgets(panels);
        for (auto& [typeId, made] : panels) {
            if (typeId == HomeDecorateLine::kTypeId)
                panel.reset(dynamic_cast<QDecorateLineProperty*>(made));
            else
                delete made;
        }
        ASSERT_NE(panel, nullptr);
    }

    void TearDown() override
    {
        // The panel and its editor go while the mouldings are alive, and the history is emptied
        // before the mouldings it may refer to are destroyed.
        panel.reset();
        commands.clear();
        // A test may have destroyed a moulding itself, which leaves its weak reference null.
        for (HomeDecorateLine* moulding : {first.get(), second.get()})
            if (moulding)
                moulding->destroy();
        ServiceRegistry::instance()->reset();
        HeadlessEngineFixture::TearDown();
    }

    QBezierCurveEditor* openOn(ObjectBase3d* object)
    {
        panel->setCurrentEntity(object, nullptr);
        QTest::mouseClick(panel->form()->_btnEditShape, Qt::LeftButton);
        return panel->editor();
    }

    // A click in the editor's view on empty space adds a point there.
    static void addPoint(QBezierCurveEditor* editor, const QPointF& scene)
    {
        // mapFromScene rounds to whole pixels, so the point may land slightly off the place asked
        // for. Tests read the resulting values back instead of expecting {1, 6} exactly.
        QBezierEditView* view = editor->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scene));
    }

    ICommandManager commands;
    WeakRef<HomeDecorateLine> first;
    WeakRef<HomeDecorateLine> second;
    MouldingObject* firstObject = nullptr;
    MouldingObject* secondObject = nullptr;
    std::unique_ptr<QDecorateLineProperty> panel;
};

} // namespace

TEST_F(DecorateLinePropertyTest, ThePanelOpensOneEditorOnACopyOfTheMouldingsProfile)
{
    EXPECT_EQ(panel->size(), QSize(361, 421));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("装饰线操作面板"));
    QTest::mouseClick(panel->form()->_btnEditShape, Qt::LeftButton);
    EXPECT_EQ(panel->editor(), nullptr);

    QBezierCurveEditor* editor = openOn(firstObject);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The target is the profile itself, while the view holds another object with equal values: an
    // edit stays in the copy until Apply.
    EXPECT_EQ(editor->target(), first->profile());
    EXPECT_NE(editor->view()->curve(), first->profile());
    EXPECT_EQ(valuesOf(editor->view()->curve()), kFirstProfile);
}

TEST_F(DecorateLinePropertyTest, ApplyIsOneMainUndoStepThatTheMouldingsHeightFollows)
{
    QBezierCurveEditor* editor = openOn(firstObject);
    ASSERT_NE(editor, nullptr);
    EXPECT_NEAR(first->getProfileHeight(), 0.02f, 1e-6f);
    addPoint(editor, {1, 6});
    BezierCurveLine2d* working = editor->view()->curve();
    const std::vector<PointValues> edited = valuesOf(working);
    ASSERT_EQ(edited.size(), 4u);

    QTest::mouseClick(editor->form()->_btnApply, Qt::LeftButton);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(valuesOf(first->profile()), edited);
    // The new point is the last and the highest, at a y of about 6, so the height goes from 0.02
    // to about 0.06.
    EXPECT_NEAR(first->getProfileHeight(), edited.back().position.y * 0.01f, 1e-6f);
    // Equal values but no shared points: otherwise a later edit in the window would change the
    // moulding without a command.
    for (const BezierCurvePoint2d* p : first->profile()->points())
        for (const BezierCurvePoint2d* w : working->points())
            EXPECT_NE(p, w);
    // The window, its working copy and its history stay as they were.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->view()->curve(), working);
    EXPECT_EQ(valuesOf(working), edited);
    // The one step is the added point; Apply neither adds to this history nor clears it.
    EXPECT_EQ(editor->view()->history().undoCount(), 1);

    commands.undo();
    EXPECT_EQ(valuesOf(first->profile()), kFirstProfile);
    EXPECT_NEAR(first->getProfileHeight(), 0.02f, 1e-6f);
    EXPECT_EQ(valuesOf(working), edited);
    commands.redo();
    EXPECT_EQ(valuesOf(first->profile()), edited);
}

TEST_F(DecorateLinePropertyTest, ApplyWithoutALiveTargetPushesNothing)
{
    QBezierCurveEditor unbound;
    unbound.setCurve(nullptr);
    addPoint(&unbound, {1, 1});
    unbound.onApplyClick();
    EXPECT_EQ(commands.undoCount(), 0);

    QBezierCurveEditor* editor = openOn(firstObject);
    ASSERT_NE(editor, nullptr);
    // There is an edit to apply, so the empty history comes from the lost target and not from an
    // unchanged curve.
    addPoint(editor, {1, 6});
    first->destroy();
    QTest::mouseClick(editor->form()->_btnApply, Qt::LeftButton);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_EQ(editor->target(), nullptr);
    // The panel's moulding is gone with it: the button does nothing now.
    QTest::mouseClick(panel->form()->_btnEditShape, Qt::LeftButton);
    EXPECT_EQ(panel->currentMoulding(), nullptr);
}

TEST_F(DecorateLinePropertyTest, CancelAndCloseOnlyHide)
{
    QPointer<QBezierCurveEditor> editor = openOn(firstObject);
    ASSERT_TRUE(editor);
    addPoint(editor, {1, 6});
    QTest::mouseClick(editor->form()->_btnCancel, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(valuesOf(first->profile()), kFirstProfile);

    EXPECT_EQ(openOn(firstObject), editor.data());
    EXPECT_TRUE(editor->isVisible());
    editor->close();
    // Tells a hidden window from a deleted one, as the QPointer turns null with its object.
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(DecorateLinePropertyTest, ASecondMouldingReusesTheWindowAndApplyKeepsToTheFirst)
{
    QBezierCurveEditor* editor = openOn(firstObject);
    ASSERT_NE(editor, nullptr);
    addPoint(editor, {1, 6});
    const std::vector<PointValues> edited = valuesOf(editor->view()->curve());

    // The selection moves on; the open editor still belongs to the first moulding.
    panel->setCurrentEntity(secondObject, nullptr);
    editor->onApplyClick();
    EXPECT_EQ(valuesOf(first->profile()), edited);
    EXPECT_EQ(valuesOf(second->profile()), kSecondProfile);

    EXPECT_EQ(openOn(secondObject), editor);
    EXPECT_EQ(editor->target(), second->profile());
    EXPECT_EQ(valuesOf(editor->view()->curve()), kSecondProfile);
    // The step recorded for the first moulding must not be undone on the second one's curve.
    EXPECT_EQ(editor->view()->history().undoCount(), 0);
}

// Apply reaches the 3D moulding itself: its mesh takes the new profile, the moulding keeps its
// own height, and undo gives the old mesh back.
TEST_F(DecorateLinePropertyTest, ApplyReshapesTheMouldingsMesh)
{
    first->setLength(1.5f);
    // With the height equal to the profile's, the mesh is shown unscaled, so both heights start at
    // 0.02.
    first->setHeight(first->getProfileHeight());
    auto* object = new DecorateLine3dObject(first.get());
    object->initialise();
    struct Shape {
        size_t vertices;
        float profileTop;
        float shownHeight;
    };
    auto shape = [&] {
        // Brings the node's transform up to date first, since the world box is derived from it.
        // The mesh is asked for again at each call, as Apply may have replaced it.
        object->sceneNode()->_update(true, false);
        const Ogre::AxisAlignedBox shown = object->meshEntity()->getWorldBoundingBox(true);
        return Shape{object->mesh()->sharedVertexData->vertexCount, object->mesh()->getBounds().getMaximum().y,
                     shown.getMaximum().y - shown.getMinimum().y};
    };
    const Shape before = shape();
    EXPECT_NEAR(before.profileTop, 0.02f, 1e-5f);
    EXPECT_NEAR(before.shownHeight, 0.02f, 1e-5f);

    QBezierCurveEditor* editor = openOn(object);
    ASSERT_NE(editor, nullptr);
    addPoint(editor, {1, 6});
    QTest::mouseClick(editor->form()->_btnApply, Qt::LeftButton);
    const Shape applied = shape();
    EXPECT_GT(applied.vertices, before.vertices);
    EXPECT_NEAR(applied.profileTop, editor->view()->curve()->points().back()->position.y * 0.01f, 1e-4f);
    // The mesh itself now reaches about 0.06, but it is shown at the moulding's own height, still
    // 0.02.
    EXPECT_NEAR(applied.shownHeight, first->getHeight(), 1e-5f);

    commands.undo();
    const Shape undone = shape();
    EXPECT_EQ(undone.vertices, before.vertices);
    EXPECT_NEAR(undone.profileTop, before.profileTop, 1e-6f);
    EXPECT_NEAR(undone.shownHeight, before.shownHeight, 1e-6f);
}
