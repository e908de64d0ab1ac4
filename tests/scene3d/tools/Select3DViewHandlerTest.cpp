/*
 * Feeds mouse and key events to a selection tool in slot 2 of the view service, with a box on
 * either side of the scene, and checks three results together: the editor's selection, the
 * engine's outline and hover highlight, and the announcements recorded from selectionChanged.
 * Events go through the service where the routing between slots matters, and straight to the tool
 * where its return value is checked. Deleting, hiding, rebuilding or destroying an object must
 * update these results without a further mouse event.
 */
#include "scene3d/BoxScene.h"

#include "document/environment/RenderSetting.h"
#include "foundation/DeferredCallQueue.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/tools/Object3DEditor.h"
#include "scene3d/tools/Select3DViewHandler.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <OgreSubEntity.h>

#include <functional>

namespace {

using Ogre::Vector3;
using Entities = std::vector<Ogre::Entity*>;

// One announcement of selectionChanged. Both pointers are null when the selection was cleared.
struct Change
{
    Ogre::SceneNode* node;
    Ogre::SubEntity* part;
};

class Select3DViewHandlerTest : public BoxSceneFixture
{
protected:
    void SetUp() override
    {
        BoxSceneFixture::SetUp();
        ServiceRegistry::instance()->registerService(&editor, Object3DEditor::Identifier);
        // Connected before the tool gets its slot, so that no announcement is missed; the tests
        // count them to tell a repeated or a lost one.
        editor.selectionChanged.connect([this](Ogre::SceneNode* n, Ogre::SubEntity* p) { changes.push_back({n, p}); });
        left = addBox(-3);
        right = addBox(3);
        service.setHandler(&select, 2);
    }
    void TearDown() override
    {
        // The setting belongs to a shared instance and one test turns it off, so it is put back
        // for the tests that follow.
        RenderSetting::instance()->setScalarField("isPrehightLight", 1);
        // Empties the slots while the base fixture is still up, and before select, a member of
        // this fixture, ends.
        service.clearToolHandlers();
        BoxSceneFixture::TearDown();
    }

    View3DMouseEvent at(BoxObject* object, int button = 0)
    {
        // Aims half a unit above the object's node, which is the middle of the box.
        const Ogre::Vector2 p = pixelOf(object->sceneNode()->getPosition() + Vector3(0, 0, 0.5f));
        return mouse(int(p.x), int(p.y), button);
    }
    // A pixel near the top of the view, where the tests count on no box being hit.
    View3DMouseEvent empty(int button = 0) { return mouse(400, 50, button); }
    void click(View3DMouseEvent event)
    {
        service.mousePressed(&event);
        service.mouseReleased(&event);
    }
    void hover(View3DMouseEvent event) { service.mouseMoved(&event); }
    void key(int virtualKey, int modifiers = 0)
    {
        View3DKeyEvent event{virtualKey, modifiers};
        service.keyPressed(&event);
    }
    const Entities& highlighted() const { return engine->highlightTargets(); }

    // Declared before select and so destroyed after it, since members end in reverse order.
    Object3DEditor editor;
    Select3DViewHandler select;
    std::vector<Change> changes;
    BoxObject* left = nullptr;
    BoxObject* right = nullptr;
};

// Consumes Escape as a button tool does.
struct EscapingTool : WithButton3DViewHandler
{
};

// An object hung below another's node, as a door is below its wall's.
class HungBox : public ObjectBase3d
{
public:
    HungBox(HomeEntityBase* entity, SceneContainerNode* owner) : ObjectBase3d(entity, owner) {}
    // Takes nothing over from the entity: the test that uses this class needs only its node, its
    // owner and its selected state.
    void applyEntity(HomeEntityBase*) override {}
};

} // namespace

TEST_F(Select3DViewHandlerTest, AClickSelectsOutlinesAndCentresThePivot)
{
    click(at(right, View3DLeftButton));
    EXPECT_EQ(editor.selected(), right);
    EXPECT_EQ(right->selectionCalls, std::vector<bool>{true});
    ASSERT_EQ(changes.size(), 1u);
    // The announced node is that of the box itself, whereas the outline below is tied to the
    // object's own node.
    EXPECT_EQ(changes[0].node, right->box->boxNode());
    ASSERT_NE(changes[0].part, nullptr);
    EXPECT_EQ(changes[0].part->getParent(), right->box->entity());
    EXPECT_EQ(engine->selectionOutline(), Entities{right->box->entity()});
    EXPECT_EQ(engine->selectionOutlineNode(), right->sceneNode());
    ASSERT_TRUE(ViewGlobals::pivotValid());
    // The pivot is the middle of the box: it stands at x = 3 and its centre is 0.5 up.
    EXPECT_LT(ViewGlobals::pivot().distance(Vector3(3, 0, 0.5f)), 1e-3f);

    // The selection again: announced again, not selected twice.
    click(at(right, View3DLeftButton));
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(right->selectionCalls, std::vector<bool>{true});

    // Another object takes the selection over.
    click(at(left, View3DLeftButton));
    EXPECT_EQ(right->selectionCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(left->selectionCalls, std::vector<bool>{true});
    EXPECT_EQ(engine->selectionOutline(), Entities{left->box->entity()});
}

TEST_F(Select3DViewHandlerTest, EmptySpaceClearsOtherButtonsChangeNothing)
{
    click(at(left, View3DLeftButton));
    // Each button is tried over an object and over empty space, since a press could wrongly select
    // in the first case and wrongly clear in the second. False leaves the press to others.
    for (int button : {View3DRightButton, View3DMiddleButton}) {
        View3DMouseEvent press = at(right, button);
        EXPECT_FALSE(select.mousePressed(&press, &view));
        press = empty(button);
        EXPECT_FALSE(select.mousePressed(&press, &view));
    }
    EXPECT_EQ(editor.selected(), left);
    EXPECT_EQ(changes.size(), 1u);

    View3DMouseEvent press = empty(View3DLeftButton);
    EXPECT_TRUE(select.mousePressed(&press, &view));
    EXPECT_EQ(editor.selected(), nullptr);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].node, nullptr);
    EXPECT_EQ(changes[1].part, nullptr);
    // Clicking on nothing gives up the pivot too, unlike Delete, which keeps it.
    EXPECT_FALSE(ViewGlobals::pivotValid());
    EXPECT_TRUE(engine->selectionOutline().empty());
    EXPECT_EQ(engine->selectionOutlineNode(), nullptr);
    EXPECT_EQ(left->selectionCalls, (std::vector<bool>{true, false}));
}

TEST_F(Select3DViewHandlerTest, DeleteIsOneUndoStepAndUndoLeavesNothingSelected)
{
    click(at(left, View3DLeftButton));
    // Kept because undo revives this same entity; deleting hides the box object but does not
    // destroy it.
    HomeEntityBase* entity = left->entity();

    // Ctrl+Delete is a shortcut, not a deletion.
    key(46, View3DCtrl);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_EQ(editor.selected(), left);

    key(46);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_FALSE(entity->isAlive());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(editor.selected(), nullptr);
    EXPECT_EQ(changes.back().node, nullptr);
    EXPECT_TRUE(engine->selectionOutline().empty());
    // The camera keeps turning about where the object stood.
    EXPECT_TRUE(ViewGlobals::pivotValid());

    commands.undo();
    EXPECT_TRUE(entity->isAlive());
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(editor.selected(), nullptr);

    // Nothing selected: Delete does nothing.
    key(46);
    // The undo above brought the count back to 0, so a step pushed by this key would show as 1.
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Select3DViewHandlerTest, HoverHighlightsTheObjectAndOnlyThePartOfTheSelection)
{
    View3DMouseEvent move = at(right);
    // Sent straight to the tool, because the return value tells whether it consumed the move.
    EXPECT_TRUE(select.mouseMoved(&move, &view));
    EXPECT_EQ(highlighted(), Entities{right->box->entity()});
    ASSERT_NE(engine->hoverPart(), nullptr);
    EXPECT_EQ(engine->hoverPart()->getParent(), right->box->entity());
    EXPECT_EQ(select.hovered(), right);

    // Not selectable: the object without its part.
    right->selectable = false;
    select.mouseMoved(&move, &view);
    EXPECT_EQ(highlighted(), Entities{right->box->entity()});
    EXPECT_EQ(engine->hoverPart(), nullptr);
    right->selectable = true;

    click(at(right, View3DLeftButton));
    select.mouseMoved(&move, &view);
    // The selected object already has its outline, so the highlight of the whole is dropped and
    // only the part under the pointer stays marked.
    EXPECT_TRUE(highlighted().empty());
    EXPECT_NE(engine->hoverPart(), nullptr);

    // Moving off every object drops the highlight, and the move is still consumed.
    move = empty();
    EXPECT_TRUE(select.mouseMoved(&move, &view));
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(engine->hoverPart(), nullptr);
    EXPECT_EQ(select.hovered(), nullptr);
}

TEST_F(Select3DViewHandlerTest, NoHoverOverAGizmoOrWithPreHighlightOff)
{
    View3DMouseEvent move = at(left);
    select.mouseMoved(&move, &view);
    ASSERT_FALSE(highlighted().empty());
    // The pixel still lies on the left box, so the flag alone makes the tool drop its hover and
    // leave the move to others.
    move.overGizmo = true;
    EXPECT_FALSE(select.mouseMoved(&move, &view));
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(select.hovered(), nullptr);

    // With the setting off the same move, now without the flag, must neither highlight nor be
    // consumed.
    RenderSetting::instance()->setScalarField("isPrehightLight", 0);
    move.overGizmo = false;
    EXPECT_FALSE(select.mouseMoved(&move, &view));
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(engine->hoverPart(), nullptr);
}

TEST_F(Select3DViewHandlerTest, AHoveredObjectThatIsDeletedOrRebuiltUpdatesTheHighlight)
{
    View3DMouseEvent move = at(left);
    select.mouseMoved(&move, &view);
    // A rebuild may replace the parts, so the hovered part is let go while the object as a whole
    // stays highlighted.
    left->contentChanged.emit();
    EXPECT_EQ(highlighted(), Entities{left->box->entity()});
    EXPECT_EQ(engine->hoverPart(), nullptr);

    // No mouse move follows: the end of the entity alone has to clear the hover, or it would point
    // at a deleted object.
    left->entity()->setAlive(false);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(select.hovered(), nullptr);
}

TEST_F(Select3DViewHandlerTest, EscapeClearsTheSelectionUnlessAToolInSlotOneTakesIt)
{
    click(at(left, View3DLeftButton));
    EscapingTool tool;
    service.setHandler(&tool, 1);
    // The tool in slot 1 gets the key first and consumes it, so it never reaches the selection
    // tool and the selection stays.
    key(27);
    EXPECT_EQ(editor.selected(), left);
    // The slots are emptied by a deferred call and not within the key press, so the queue has to
    // run before they can be checked. It empties slot 2 as well, which is why select is set again
    // below.
    DeferredCallQueue::run();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_EQ(service.handler(2), nullptr);

    service.setHandler(&select, 2);
    key(27);
    EXPECT_EQ(editor.selected(), nullptr);
    EXPECT_EQ(changes.back().node, nullptr);
}

TEST_F(Select3DViewHandlerTest, DeactivationDropsTheHoverAndAnnouncesItself)
{
    int deactivations = 0;
    select.deactivated.connect([&] { ++deactivations; });
    View3DMouseEvent move = at(left);
    select.mouseMoved(&move, &view);
    // Nothing but the slots being emptied ends the hover here, and the signal must come exactly
    // once.
    service.clearToolHandlers();
    EXPECT_EQ(deactivations, 1);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(select.hovered(), nullptr);
}

TEST_F(Select3DViewHandlerTest, ADestroyedSelectionIsDroppedAndAnnounced)
{
    click(at(right, View3DLeftButton));
    right->destroy();
    // The object is gone, so the fixture's pointer is cleared to keep it from being used again.
    right = nullptr;
    // No event is sent in between: the editor has to notice the destruction itself, drop its
    // pointer and announce a null node.
    EXPECT_EQ(editor.selected(), nullptr);
    EXPECT_EQ(changes.back().node, nullptr);
    EXPECT_TRUE(engine->selectionOutline().empty());
}

// The outline is drawn from the selected object's parts whether the view shows them or not:
// once the view stops showing the object, the selection must go.
TEST_F(Select3DViewHandlerTest, WhatTheViewStopsShowingLeavesTheSelection)
{
    auto* hungEntity = new HomePillar;
    // Hangs below the left box, so the cases can change the owner's entity and watch what happens
    // to a selected child whose own entity is untouched.
    auto* hung = new HungBox(hungEntity, left);
    hung->initialise();
    HomeEntityBase* own = left->entity();
    struct Case
    {
        const char* name;
        ObjectBase3d* selected;
        std::function<void()> change;
        std::function<void()> undo;
        bool stays;
    };
    // The second argument of setVisible() separates the 3D view (true) from the plan (false). The
    // two cases that stay are the counter-check: a change that leaves the object shown in 3D must
    // not cost it the selection.
    const Case cases[] = {
        {"hidden in 3D", left, [&] { own->setVisible(false, true); }, [&] { own->setVisible(true, true); }, false},
        {"deleted", left, [&] { own->setAlive(false); }, [&] { own->setAlive(true); }, false},
        {"hidden in the plan", left, [&] { own->setVisible(false, false); }, [&] { own->setVisible(true, false); }, true},
        {"its owner hidden in 3D", hung, [&] { own->setVisible(false, true); }, [&] { own->setVisible(true, true); },
         false},
        {"its owner deleted", hung, [&] { own->setAlive(false); }, [&] { own->setAlive(true); }, false},
        {"its owner shown again", hung, [&] { own->setVisible(true, true); }, [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected anew for each case, as the one before may have dropped it. The announcements
        // are counted only after this, so the selecting itself is left out.
        editor.select(c.selected, nullptr, nullptr);
        const size_t announced = changes.size();
        c.change();
        EXPECT_EQ(editor.selected(), c.stays ? c.selected : nullptr);
        EXPECT_EQ(engine->selectionOutlineNode(), c.stays ? c.selected->sceneNode() : nullptr);
        // A dropped selection is announced exactly once, and one that stays is not announced
        // again.
        EXPECT_EQ(changes.size(), announced + (c.stays ? 0 : 1));
        EXPECT_EQ(c.selected->isSelected(), c.stays);
        // Runs after the checks and makes the owner alive and visible again, which the next case
        // relies on. The last case leaves nothing to take back.
        c.undo();
    }
    // The hung object goes before its entity, and before the fixture takes down the box it hangs
    // on.
    hung->destroy();
    hungEntity->destroy();
}
