/*
 * Tests how design layers pass their visibility on to entities and child layers, how they collect
 * entities and find children, and how they are saved, loaded, numbered and destroyed. The
 * visibility tests work on the fixture's document and its undo history, and treat the plan and the
 * 3D view separately: the bool given to setVisible and isVisible is true for 3D. The storage tests
 * compare layers through their XML text, with saved and loadedLayer as the two directions. Child
 * ids come from one static counter, so tests that depend on exact ids either start from a new
 * design or reset the counter first.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"

#include "document/contents/HomePillar.h"
#include "document/home/HomeDesignLayer.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/PropertyModifyCommand.h"

#include <climits>
#include <functional>
#include <string>

using HomeDesignLayerTest = DocumentFixture;

namespace {

// The element lives in the memory of the rapidxml document, so it is printed to a string before
// that document goes out of scope.
std::string saved(HomeDesignLayer& layer)
{
    rapidxml::xml_document<> document;
    return printElement(layer.saveXml(document));
}

// Leaves the pillar on the layer it is made with, which the tests below rely on being layer 0.
HomePillar* addPillar()
{
    auto* pillar = new HomePillar;
    HomeDocument::current()->addEntity(pillar);
    return pillar;
}

// A layer loaded the way a design's child layers are.
HomeDesignLayer* loadedLayer(std::string text)
{
    // rapidxml nodes refer to the text they were parsed from, so the document and the string both
    // stay in scope until loadXml has returned. The layer belongs to no document; the caller ends
    // it with destroy().
    rapidxml::xml_document<> document;
    auto* layer = new HomeDesignLayer;
    layer->loadXml(parseElement(document, text));
    return layer;
}

} // namespace

// Uses one entity for each relation to the hidden layer: on it, on its child layer, on it but
// deleted, and on another layer. Only the last keeps showing in the plan, and the 3D view is not
// touched.
TEST_F(HomeDesignLayerTest, HidingALayerHidesItsEntitiesAndItsChildLayersInOneView)
{
    HomeDesignLayer* floor = doc()->findLayer(2);
    HomeDesignLayer* child = floor->createChild();
    auto* member = add<TestItem>();
    member->setLayerId(2);
    auto* childMember = add<TestItem>();
    childMember->setLayerId(child->id());
    auto* deleted = add<TestItem>();
    deleted->setLayerId(2);
    deleted->setAlive(false);
    auto* other = add<TestItem>();
    other->setLayerId(3);

    floor->setVisible(false, false);

    EXPECT_FALSE(member->isVisible(false));
    EXPECT_FALSE(childMember->isVisible(false));
    EXPECT_FALSE(deleted->isVisible(false)) << "its deletion may be undone while the layer is hidden";
    EXPECT_TRUE(other->isVisible(false));
    EXPECT_TRUE(member->isVisible(true));
    EXPECT_FALSE(floor->isVisible(false));
    EXPECT_FALSE(child->isVisible(false));
    EXPECT_TRUE(floor->isVisible(true));

    // Showing the layer must reach the same entities and child layer that hiding reached,
    // including the deleted item, or an undone deletion would bring back something that stays
    // hidden.
    floor->setVisible(true, false);
    EXPECT_TRUE(member->isVisible(false));
    EXPECT_TRUE(childMember->isVisible(false));
    EXPECT_TRUE(deleted->isVisible(false));
    EXPECT_TRUE(child->isVisible(false));
}

TEST_F(HomeDesignLayerTest, AnEntityEnteringAHiddenLayerIsHiddenInThatViewOnly)
{
    // Each way in: what happens before the layer is hidden, then how the pillar enters.
    const struct {
        const char* way;
        // Runs while the layer still shows. It returns the pillar that `enter` will work on, or
        // null where `enter` makes a new one.
        std::function<HomePillar*()> before;
        std::function<HomeEntityBase*(HomePillar*)> enter;
    } ways[] = {
        {"added (tools, paste)", [] { return nullptr; }, [](HomePillar*) { return addPillar(); }},
        {"cloned", addPillar, [](HomePillar* source) { return source->clone(); }},
        {"creation redone",
         [this] {
             // The undo takes the pillar out again, so that the redo in `enter` is what brings it
             // into the layer hidden in between.
             HomePillar* pillar = addPillar();
             commands.push(new CreateEntityCommand(pillar, false));
             commands.undo();
             return pillar;
         },
         [this](HomePillar* pillar) {
             commands.redo();
             return pillar;
         }},
        {"deletion undone",
         [this] {
             // Here the command stands for a deletion, marked by `true`, and the pillar is already
             // deleted when it is pushed. Undoing it makes the pillar alive again.
             HomePillar* pillar = addPillar();
             pillar->setAlive(false);
             commands.push(new CreateEntityCommand(pillar, true));
             return pillar;
         },
         [this](HomePillar* pillar) {
             commands.undo();
             return pillar;
         }},
    };
    // Each way runs once per view on a new design, so neither a hidden layer nor an undo step is
    // left over from the run before.
    for (const auto& w : ways) {
        for (bool in3d : {false, true}) {
            SCOPED_TRACE(std::string(w.way) + (in3d ? " in 3D" : " in the plan"));
            newDesign();
            HomeDesignLayer* plan = doc()->findLayer(0); // the pillars' layer
            HomePillar* earlier = w.before();
            // Hidden between the two steps: a pillar from `before` was made while the layer
            // showed, and one from `enter` arrives when it is already hidden. Both have to end up
            // hidden.
            plan->setVisible(false, in3d);

            HomeEntityBase* entered = w.enter(earlier);
            // A pillar that did not come back alive would make the visibility checks below
            // meaningless.
            ASSERT_TRUE(entered->isAlive());
            EXPECT_FALSE(entered->isVisible(in3d));
            EXPECT_TRUE(entered->isVisible(!in3d));

            plan->setVisible(true, in3d);
            EXPECT_TRUE(entered->isVisible(in3d));
        }
    }
}

// Whatever changes an entity's layer, it shows in each view exactly as its new layer does: into
// a hidden layer it hides, back onto a shown one it shows. Entities no document holds yet are
// left as their maker set them.
TEST_F(HomeDesignLayerTest, AnEntityChangingLayerShowsAsItsNewLayerDoesHoweverTheChangeCame)
{
    const struct {
        const char* way;
        // Moves the pillar from layer 0 into layer 3 and back.
        std::function<void(HomePillar*)> into;
        std::function<void(HomePillar*)> back;
    } ways[] = {
        {"set", [](HomePillar* p) { p->setLayerId(3); }, [](HomePillar* p) { p->setLayerId(0); }},
        {"the field's undo step",
         [this](HomePillar* p) {
             // Pushed while the field still holds 0, the value that undo has to restore. The 3 is
             // set after the push, yet redo has to bring it back as well, as the next way shows.
             commands.push(new PropertyModifyCommand(p, "layerId"));
             p->setLayerId(3);
         },
         [this](HomePillar*) { commands.undo(); }},
        {"the step redone, then undone",
         [this](HomePillar* p) {
             commands.push(new PropertyModifyCommand(p, "layerId"));
             p->setLayerId(3);
             commands.undo();
             commands.redo();
         },
         [this](HomePillar*) { commands.undo(); }},
        {"while deleted",
         [](HomePillar* p) {
             // The layer changes while the pillar is deleted, and its visibility must follow at
             // once: the checks after `into` run before it is made alive again.
             p->setAlive(false);
             p->setLayerId(3);
         },
         [](HomePillar* p) {
             p->setLayerId(0);
             p->setAlive(true);
         }},
    };
    for (const auto& w : ways) {
        for (bool in3d : {false, true}) {
            SCOPED_TRACE(std::string(w.way) + (in3d ? " in 3D" : " in the plan"));
            newDesign();
            doc()->findLayer(3)->setVisible(false, in3d);
            HomePillar* pillar = addPillar();
            // The way back goes to layer 0, so the pillar has to start there for the two moves to
            // mirror each other.
            ASSERT_EQ(pillar->layerId(), 0);
            // Counts only the signal of the view in which layer 3 is hidden. The two signals
            // differ in their arguments, so each needs its own lambda.
            int signals = 0;
            if (in3d)
                pillar->visible3dChanged.connect([&] { ++signals; });
            else
                pillar->visible2dChanged.connect([&](bool) { ++signals; });

            // The views follow the signals.
            w.into(pillar);
            EXPECT_EQ(pillar->layerId(), 3);
            EXPECT_FALSE(pillar->isVisible(in3d));
            EXPECT_TRUE(pillar->isVisible(!in3d));
            // The way in may signal more than once: with set, undo and redo the pillar can go
            // hidden, shown and hidden again. The way back is a single change and must add exactly
            // one, for example from 3 to 4.
            const int told = signals;
            EXPECT_GE(told, 1);
            w.back(pillar);
            EXPECT_EQ(pillar->layerId(), 0);
            EXPECT_TRUE(pillar->isVisible(in3d));
            EXPECT_TRUE(pillar->isVisible(!in3d));
            EXPECT_EQ(signals, told + 1);
        }
    }

    // An entity being made names its layer before any document holds it, and one whose layer
    // the design lacks keeps what it shows.
    doc()->findLayer(3)->setVisible(false, false);
    // Hidden in 3D by hand, then given two layers that do show in 3D. Taking over their visibility
    // would show it again, so the last check proves that neither call touched it. As no document
    // holds it, the test destroys it itself.
    auto* outside = new HomePillar;
    outside->setVisible(false, true);
    outside->setLayerId(0);
    outside->setLayerId(1);
    EXPECT_FALSE(outside->isVisible(true));
    outside->destroy();
    // This one is in the document, but no layer has the id 555, so there is nothing to follow and
    // the hidden state set by hand remains.
    HomePillar* stray = addPillar();
    stray->setVisible(false, false);
    stray->setLayerId(555);
    EXPECT_FALSE(stray->isVisible(false));
}

// The preview must be in the result, in the order of adding, while the item on the new child layer
// must not: collecting does not descend into the subtree.
TEST_F(HomeDesignLayerTest, CollectEntitiesTakesOnlyTheLayersOwnAliveMembersWithPreviews)
{
    HomeDesignLayer* circuit = doc()->findLayer(4);
    auto* member = add<TestItem>();
    member->setLayerId(4);
    auto* preview = add<TestItem>();
    preview->setLayerId(4);
    preview->setPreview(true);
    add<TestItem>()->setLayerId(circuit->createChild()->id());

    std::vector<HomeEntityBase*> out;
    circuit->collectEntities(out);

    EXPECT_EQ(out, (std::vector<HomeEntityBase*>{member, preview}));
}

// Ids are given in order of creation, so 102 lies below 101 although 103 is a direct child. Both
// have to be found from the root, and the root's own id 0 gives null because a layer is not its
// own child.
TEST_F(HomeDesignLayerTest, FindChildLooksAtDirectChildrenBeforeDescending)
{
    HomeDesignLayer* root = doc()->findLayer(0);
    HomeDesignLayer* a = root->createChild(); // 101
    HomeDesignLayer* deep = a->createChild(); // 102
    HomeDesignLayer* b = root->createChild(); // 103

    EXPECT_EQ(root->findChild(103), b);
    EXPECT_EQ(root->findChild(102), deep);
    EXPECT_EQ(root->findChild(0), nullptr);
}

// The tree is 1 with the children 101 and 102, and 103 below 102. Loading must restore ids, titles
// and order so exactly that saving the copy gives the same text again.
TEST_F(HomeDesignLayerTest, ALayerSavesItsChildrenAndLoadsThemBackInOrder)
{
    HomeDesignLayer* planning = doc()->findLayer(1);
    HomeDesignLayer* first = planning->createChild();
    editStringField(*first, "title", QStringLiteral("灯具"));
    planning->createChild()->createChild();

    const std::string text = saved(*planning);
    // rfind with start position 0 can only match at the beginning, so a result of 0 means that the
    // text starts with this element. This pins the order of the attributes and the number format.
    EXPECT_EQ(text.rfind("<HomeDesignLayer saveId=\"-1\" zOffset=\"0.000000000000\" layerId=\"-1\" id=\"1\" title=\""
                         "规划布置\"><children>",
                         0),
              0u)
        << text;
    // A layer without children still writes the element, as an empty one.
    EXPECT_NE(saved(*doc()->findLayer(2)).find("<children/>"), std::string::npos);

    HomeDesignLayer* copy = loadedLayer(text);
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->id(), 1);
    EXPECT_EQ(copy->children()[0]->id(), 101);
    EXPECT_EQ(copy->children()[0]->title(), QStringLiteral("灯具"));
    EXPECT_EQ(copy->children()[1]->id(), 102);
    ASSERT_EQ(copy->children()[1]->children().size(), 1u);
    EXPECT_EQ(copy->children()[1]->children()[0]->id(), 103);
    EXPECT_EQ(saved(*copy), text);
    copy->destroy();
}

// An id read from a file must not be given out again. In the second case the highest id, 140,
// belongs to a child of the loaded layer, and the counter goes to 141.
TEST_F(HomeDesignLayerTest, LoadingRaisesTheNextChildIdPastTheLoadedOnes)
{
    struct Case {
        const char* xml;
        int nextId;
    };
    const Case cases[] = {
        {"<HomeDesignLayer id=\"100\"><children/></HomeDesignLayer>", 101},
        {"<HomeDesignLayer id=\"2\"><children><HomeDesignLayer id=\"140\"/></children></HomeDesignLayer>", 141},
        {"<HomeDesignLayer id=\"2147483647\"/>", INT_MAX},
    };
    for (const Case& c : cases) {
        // Reset for each case, since a counter already raised by an earlier one would hide that
        // the next did not raise it.
        HomeDesignLayer::resetNextId(HomeDesignLayer::kFirstChildId);
        loadedLayer(c.xml)->destroy();
        EXPECT_EQ(HomeDesignLayer::nextId(), c.nextId) << c.xml;
    }
    // The counter stops instead of running over.
    EXPECT_EQ(doc()->findLayer(0)->createChild()->id(), INT_MAX);
    // Builds on the last case, which left the counter at INT_MAX. The new child takes that value
    // and the counter stays there, since adding one would overflow an int.
    EXPECT_EQ(HomeDesignLayer::nextId(), INT_MAX);
}

// With the counter at 120 the outer layer takes 120 before its child is read and takes 121. The
// ids are fixed by loading, so saving twice gives the same text and uses up no further ids.
TEST_F(HomeDesignLayerTest, AChildLayerWithoutIdTakesAFreshOneAndSavesItStably)
{
    HomeDesignLayer::resetNextId(120);
    HomeDesignLayer* layer =
        loadedLayer("<HomeDesignLayer title=\"x\"><children><HomeDesignLayer/><HomeEnv id=\"5\"/></children>"
                    "</HomeDesignLayer>");

    EXPECT_EQ(layer->id(), 120);
    ASSERT_EQ(layer->children().size(), 1u); // the foreign element is not a layer
    EXPECT_EQ(layer->children()[0]->id(), 121);
    EXPECT_EQ(saved(*layer), saved(*layer));
    EXPECT_NE(saved(*layer).find("title=\"\""), std::string::npos); // the child's empty title
    layer->destroy();
}

// Counts relative to `before`, because the fixture's design may have live entities of its own. The
// layer, its child and its grandchild make three, and destroying the top one has to end them
// together.
TEST_F(HomeDesignLayerTest, DestroyingALayerEndsItsChildLayers)
{
    const int before = HomeEntityBase::liveCount();
    auto* layer = new HomeDesignLayer(7);
    layer->createChild()->createChild();
    EXPECT_EQ(HomeEntityBase::liveCount(), before + 3);
    layer->destroy();
    EXPECT_EQ(HomeEntityBase::liveCount(), before);
}
