/*
 * Tests the document as the holder of entities, environment and layers: what it announces, lists,
 * collects and measures, how clear ends its contents, and how findLayer keeps up with the layer
 * tree. The first test watches the document being created; the later ones use the fixture's
 * document with its undo history and pick set. An entity marked as not alive stays in the
 * document's list, and only destroy or clear takes it out, a difference that many expectations
 * here depend on. Several tests connect lambdas to signals that can outlive them, so these are
 * disconnected before the captured locals go away.
 */
#include "document/DocumentFixture.h"

#include "document/storage/EmbedFile.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/home/LayerChildCommand.h"
#include "document/storage/ZipArchive.h"

#include "foundation/CreateEntityCommand.h"

#include <algorithm>
#include <list>

namespace {

// Reduces layers to their ids in list order, so that a whole list can be compared in one
// expectation.
std::vector<int> layerIds(const std::vector<HomeDesignLayer*>& layers)
{
    std::vector<int> ids;
    for (const HomeDesignLayer* layer : layers)
        ids.push_back(layer->id());
    return ids;
}

// The ids of the top-level layers in list order. Position and id agree up to 4, but the last
// layer, at index 5, has the id 100.
const std::vector<int> kSixLayers{0, 1, 2, 3, 4, 100};

} // namespace

// Start-up creates the one document; listeners that connect to its entityAdded when it is
// announced see the environment arrive.
TEST(HomeDocumentStart, CreatesTheDocumentAnnouncesItAndAddsItsDefaults)
{
    // The document exists once per process, so its creation can be watched only if nothing has
    // created it before.
    if (HomeDocument::current())
        GTEST_SKIP() << "the document of this process exists already";
    int announced = 0;
    std::vector<HomeEntityBase*> added;
    // The listener for entityAdded is connected inside the announcement, because the environment
    // is added before createCurrent returns. Connecting afterwards would miss it.
    documentChanged.connect([&](HomeDocument* document) {
        ++announced;
        document->entityAdded.connect([&](HomeDocument*, HomeEntityBase* entity) { added.push_back(entity); });
    });

    HomeDocument::createCurrent();
    HomeDocument* document = HomeDocument::current();

    ASSERT_NE(document, nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(document->docVersion(), QStringLiteral("2.0"));
    EXPECT_TRUE(document->appVersion().isEmpty());
    // The environment is announced through entityAdded like an entity, but it is reached through
    // getEnv and does not appear in the entity list.
    EXPECT_TRUE(document->entities().empty());
    ASSERT_NE(document->getEnv(), nullptr);
    EXPECT_EQ(added, std::vector<HomeEntityBase*>{document->getEnv()});
    EXPECT_EQ(layerIds(document->layers()), kSixLayers);
    const char* titles[] = {"户型图", "规划布置", "地面", "天花布置", "电路", "其它"};
    for (std::size_t i = 0; i < document->layers().size(); ++i) {
        const HomeDesignLayer* layer = document->layers()[i];
        EXPECT_EQ(layer->title(), QString::fromUtf8(titles[i]));
        EXPECT_TRUE(layer->children().empty());
        EXPECT_TRUE(layer->isVisible(false) && layer->isVisible(true));
    }
    // Two different parents get consecutive ids, 101 and 102: child ids come from one counter for
    // the whole design.
    EXPECT_EQ(document->layers()[0]->createChild()->id(), 101);
    EXPECT_EQ(document->layers()[5]->createChild()->id(), 102);
    // The lambdas refer to locals of this test, and both signals live on after it.
    documentChanged.disconnectAll();
    document->entityAdded.disconnectAll();
}

using HomeDocumentTest = DocumentFixture;

TEST_F(HomeDocumentTest, AnEntityIsListedWhenAnnouncedAndPickableOnlyAfterwards)
{
    auto* item = new TestItem;
    // Both flags start with the value that fails the test, so a signal that never comes is noticed
    // too.
    bool listedWhenAnnounced = false;
    bool pickableWhenAnnounced = true;
    doc()->entityAdded.connect([&](HomeDocument* document, HomeEntityBase* entity) {
        // The comparison with a list of exactly this entity shows that it is entered before the
        // signal goes out. The pick set must get it only after the listeners have run.
        listedWhenAnnounced = document->entities() == std::vector<HomeEntityBase*>{entity};
        pickableWhenAnnounced = pickSet.contains(entity);
    });

    doc()->addEntity(item);

    EXPECT_TRUE(listedWhenAnnounced);
    EXPECT_FALSE(pickableWhenAnnounced);
    EXPECT_TRUE(pickSet.contains(item));
    doc()->entityAdded.disconnectAll();
}

TEST_F(HomeDocumentTest, AddingAnEntityTwiceKeepsOneEntryAndClearEndsItOnce)
{
    auto* item = add<TestItem>();
    int announced = 0;
    // Connected after the first adding, so the counter covers only the second one, which must stay
    // silent.
    doc()->entityAdded.connect([&](HomeDocument*, HomeEntityBase*) { ++announced; });

    doc()->addEntity(item);
    doc()->entityAdded.disconnectAll();

    EXPECT_EQ(announced, 0);
    EXPECT_EQ(doc()->entities().size(), 1u);
    // With two entries for one item, clear would reach it twice. The live count of 0 also covers
    // the environment and the layers of the design.
    doc()->clear();
    EXPECT_TRUE(doc()->entities().empty());
    EXPECT_EQ(HomeEntityBase::liveCount(), 0);
}

// Collecting by type or by layer skips the deleted item, while the entity list, the bounds and the
// stacking offsets still count it until it is destroyed.
TEST_F(HomeDocumentTest, ADeletedEntityStaysListedUntilDestroyed)
{
    auto* kept = add<TestItem>({1, 1}, {2, 2});
    kept->setLayerId(2);
    kept->setZOffset(0.5f);
    auto* deleted = add<TestItem>({5, 5}, {6, 7});
    deleted->setLayerId(2);
    deleted->setZOffset(3.0f);
    deleted->setAlive(false);

    std::vector<HomeEntityBase*> byType, byLayer;
    doc()->collectEntities(byType, TestItem::kTypeId);
    doc()->collectLayerEntities(byLayer, 2);
    EXPECT_EQ(byType, std::vector<HomeEntityBase*>{kept});
    EXPECT_EQ(byLayer, std::vector<HomeEntityBase*>{kept});
    EXPECT_EQ(doc()->entities().size(), 2u);
    // The 7 is the upper corner of the deleted item; the kept one reaches only 2. The same goes
    // for the offset 3.0 against 0.5.
    EXPECT_FLOAT_EQ(doc()->getBounds2d().max.y, 7.0f);
    EXPECT_FLOAT_EQ(doc()->getMaxZOffset(TestItem::kTypeId), 3.0f);

    deleted->destroy();
    EXPECT_EQ(doc()->entities(), std::vector<HomeEntityBase*>{kept});
    EXPECT_FLOAT_EQ(doc()->getMaxZOffset(TestItem::kTypeId), 0.5f);
}

TEST_F(HomeDocumentTest, CollectingByTypeSkipsPreviewsButCollectingALayerDoesNot)
{
    auto* wall = add<TestWall>();
    auto* item = add<TestItem>();
    auto* preview = add<TestItem>();
    preview->setPreview(true);
    for (HomeEntityBase* entity : {static_cast<HomeEntityBase*>(wall), static_cast<HomeEntityBase*>(item),
                                   static_cast<HomeEntityBase*>(preview)})
        entity->setLayerId(1);

    std::vector<HomeEntityBase*> all, items, layer;
    // Starts with an entry of its own, to show that collecting appends to the container it is
    // given.
    std::list<HomeEntityBase*> allAsList{nullptr};
    // Type 0 stands for entities of any type, so the wall and the item are both collected.
    doc()->collectEntities(all, 0);
    doc()->collectEntities(allAsList, 0);
    doc()->collectEntities(items, TestItem::kTypeId);
    doc()->collectLayerEntities(layer, 1);

    EXPECT_EQ(all, (std::vector<HomeEntityBase*>{wall, item}));
    EXPECT_EQ(allAsList, (std::list<HomeEntityBase*>{nullptr, wall, item})); // appended, not emptied
    EXPECT_EQ(items, std::vector<HomeEntityBase*>{item});
    EXPECT_EQ(layer, (std::vector<HomeEntityBase*>{wall, item, preview}));
}

TEST_F(HomeDocumentTest, PlanBoundsLeaveOutEntitiesWithoutPlanExtent)
{
    EXPECT_TRUE(doc()->getBounds2d().isEmpty());

    doc()->addEntity(new TestPointless); // zero rectangle at the origin
    add<TestItem>({0, 0}, {-1, -1}); // inverted corners: an empty box
    EXPECT_TRUE(doc()->getBounds2d().isEmpty());

    add<TestItem>({10, 20}, {11, 21});
    add<TestWall>({30, 5}, {31, 6});
    // The box joins both entities: min.x 10 and max.y 21 come from the item, min.y 5 and max.x 31
    // from the wall. Had the zero rectangle at the origin been counted, both minimums would be 0.
    const Box2d bounds = doc()->getBounds2d();
    EXPECT_FLOAT_EQ(bounds.min.x, 10);
    EXPECT_FLOAT_EQ(bounds.min.y, 5);
    EXPECT_FLOAT_EQ(bounds.max.x, 31);
    EXPECT_FLOAT_EQ(bounds.max.y, 21);
}

TEST_F(HomeDocumentTest, StackingOffsetsGoByTheZLevelOfTheType)
{
    // Without an entity on the level both offsets are 0.
    EXPECT_EQ(doc()->getMaxZOffset(TestItem::kTypeId), 0.0f);
    EXPECT_EQ(doc()->getMinZOffset(TestItem::kTypeId), 0.0f);

    // Both offsets are negative on purpose. The maximum must be -1, so the 0 returned for an empty
    // level may not take part in the comparison. The wall's 9 belongs to another level and must
    // not show up either.
    add<TestItem>()->setZOffset(-2.0f);
    add<TestItem>()->setZOffset(-1.0f);
    add<TestWall>()->setZOffset(9.0f);

    EXPECT_FLOAT_EQ(doc()->getMaxZOffset(TestItem::kTypeId), -1.0f);
    EXPECT_FLOAT_EQ(doc()->getMinZOffset(TestItem::kTypeId), -2.0f);
    EXPECT_FLOAT_EQ(doc()->getMinZOffset(8), -2.0f); // texts share the objects' level
    EXPECT_FLOAT_EQ(doc()->getMaxZOffset(TestWall::kTypeId), 9.0f);
}

TEST_F(HomeDocumentTest, ClearEmptiesHistoryEntitiesEnvironmentLayersAndEmbeddedFiles)
{
    // This item is both in the entity list and in a command of the history. Clear has to end it,
    // and a live count of 0 shows that nothing is left behind.
    auto* removed = add<TestItem>();
    removed->setAlive(false);
    commands.push(new CreateEntityCommand(removed, true));
    // The door on the wall and the nested child layers are entities owned by others. They must end
    // with their owners for the live count to reach 0.
    add<TestWall>()->addDoor(0.8f);
    doc()->layers()[1]->createChild()->createChild();
    EmbedFileManager::instance().addFile("bytes", "png");

    doc()->clear();

    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(doc()->entities().empty());
    EXPECT_EQ(doc()->getEnv(), nullptr);
    EXPECT_TRUE(doc()->layers().empty());
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
    EXPECT_EQ(HomeEntityBase::liveCount(), 0);
    EXPECT_EQ(doc()->docVersion(), QStringLiteral("2.0"));

    // Numbering starts over with the new layers: the first child gets 101 again, although two
    // children were made before the clear.
    doc()->createDefaults();
    EXPECT_EQ(layerIds(doc()->layers()), kSixLayers);
    EXPECT_EQ(doc()->layers()[3]->createChild()->id(), 101);
}

// Listeners see the entities end in list order, each once (also one that another ends on its
// way out), and never find an entity that has ended still listed.
TEST_F(HomeDocumentTest, ClearEndsTheEntitiesInListOrderEachOnce)
{
    std::vector<HomeEntityBase*> listed;
    for (int i = 0; i < 5; ++i)
        listed.push_back(add<TestItem>());
    std::vector<HomeEntityBase*> ended;
    for (HomeEntityBase* entity : listed) {
        // Each listener first checks that no entity that ended earlier is still in the list, and
        // only then records its own. In that way the list is examined in the middle of clear, at
        // each ending.
        entity->destroyed.connect([&](DestroySender* sender) {
            for (HomeEntityBase* still : doc()->entities())
                EXPECT_EQ(std::count(ended.begin(), ended.end(), still), 0);
            ended.push_back(static_cast<HomeEntityBase*>(sender));
        });
    }
    // A weak reference, because the entity may have ended by the time the listener asks for it; it
    // then tests as false.
    WeakRef<HomeEntityBase> fourth(listed[3]);
    listed[1]->destroyed.connect([&](DestroySender*) {
        if (fourth)
            fourth->destroy();
    });

    doc()->clear();

    // listed[1] ends listed[3] on its way out, so that one comes before listed[2]. When clear
    // reaches its old place it must not end it a second time.
    EXPECT_EQ(ended, (std::vector<HomeEntityBase*>{listed[0], listed[1], listed[3], listed[2], listed[4]}));
    EXPECT_TRUE(doc()->entities().empty());
    EXPECT_EQ(HomeEntityBase::liveCount(), 0);
}

// An entity that ends leaves the list at once whatever else ended before it, the others keep
// their order, and one added afterwards comes last, once; a clear then ends each one left once.
TEST_F(HomeDocumentTest, EntitiesThatEndLeaveTheListInOrder)
{
    std::vector<HomeEntityBase*> kept;
    for (int i = 0; i < 10; ++i) {
        HomeEntityBase* entity = add<TestItem>();
        // Entities 1, 4, 7 and 9 end right after being added, which leaves six: 0, 2, 3, 5, 6 and
        // 8. The list is compared after each step, so gaps at the end and in the middle are both
        // covered.
        if (i % 3 == 1 || i == 9)
            entity->destroy();
        else
            kept.push_back(entity);
        EXPECT_EQ(doc()->entities(), kept) << i;
    }
    // Most of the list ends, one by one.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        kept[i]->destroy();
    // Five of the six have ended, so only the last pointer is still valid; the others are dropped
    // before the list is used again.
    kept.erase(kept.begin(), kept.end() - 1);
    HomeEntityBase* late = add<TestItem>();
    // The second adding must not give a second entry, even after so many have left the list.
    doc()->addEntity(late);
    kept.push_back(late);
    EXPECT_EQ(doc()->entities(), kept);
    EXPECT_TRUE(doc()->holds(late));

    int ended = 0;
    for (HomeEntityBase* entity : kept)
        entity->destroyed.connect([&ended](DestroySender*) { ++ended; });
    doc()->clear();
    // Two are left, entity 8 and the late one. A leftover or double entry would make the count
    // differ.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(HomeEntityBase::liveCount(), 0);
}

// Every entity that joins the document finds its layer by id: the answer follows the tree
// through every way a layer comes and goes.
TEST_F(HomeDocumentTest, FindLayerFollowsTheTreeThroughEveryChange)
{
    HomeDesignLayer* planning = doc()->findLayer(1);
    HomeDesignLayer* child = planning->createChild();
    HomeDesignLayer* grandchild = child->createChild();
    const int childId = child->id();
    const int grandchildId = grandchild->id();
    EXPECT_EQ(doc()->findLayer(childId), child);
    EXPECT_EQ(doc()->findLayer(grandchildId), grandchild);

    // Taken out as the layer manager's undo step takes it, with its subtree, and back.
    commands.push(new LayerChildCommand(planning, child, false, 0));
    commands.undo();
    EXPECT_EQ(doc()->findLayer(childId), nullptr);
    EXPECT_EQ(doc()->findLayer(grandchildId), nullptr);
    commands.redo();
    EXPECT_EQ(doc()->findLayer(childId), child);
    EXPECT_EQ(doc()->findLayer(grandchildId), grandchild);
    // A child layer made under one taken out joins the tree with it.
    commands.undo();
    // Its parent is outside the tree at this moment, so the new layer gets an id but cannot be
    // found until redo brings the parent back.
    HomeDesignLayer* late = child->createChild();
    const int lateId = late->id();
    EXPECT_EQ(doc()->findLayer(lateId), nullptr);
    commands.redo();
    EXPECT_EQ(doc()->findLayer(lateId), late);

    // Saved and opened again: the layers read are found, and none of the design before.
    ASSERT_TRUE(doc()->save(path("layers.homx")));
    commands.clear();
    newDesign();
    // The new design has none of the child layers, so an answer here could only come from the
    // design before.
    EXPECT_EQ(doc()->findLayer(childId), nullptr);
    EXPECT_EQ(doc()->findLayer(1), doc()->layers()[1]);
    ASSERT_TRUE(doc()->load(path("layers.homx")));
    HomeDesignLayer* read = doc()->findLayer(grandchildId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id(), grandchildId);
    // The ids and the order of the children come back from the file: the grandchild first, then
    // the one made while its parent was taken out.
    EXPECT_EQ(doc()->findLayer(childId)->children().at(0), read);
    EXPECT_EQ(doc()->findLayer(lateId), doc()->findLayer(childId)->children().at(1));

    // Ended with the command that held it taken out.
    HomeDesignLayer* loadedChild = doc()->findLayer(childId);
    // takeChild runs while the arguments are evaluated, so the child has already left the tree
    // when the command is made with the index it returned. The flag `true` marks a removal.
    commands.push(new LayerChildCommand(doc()->findLayer(1), loadedChild, true, doc()->findLayer(1)->takeChild(loadedChild)));
    EXPECT_EQ(doc()->findLayer(childId), nullptr);
    commands.clear();
    EXPECT_EQ(doc()->findLayer(childId), nullptr);
    EXPECT_EQ(doc()->findLayer(grandchildId), nullptr);

    // Lookups must follow clear as well: the id 1 gives null while there are no layers, and the
    // new default layers are found once they exist.
    doc()->clear();
    EXPECT_EQ(doc()->findLayer(1), nullptr);
    doc()->createDefaults();
    EXPECT_EQ(doc()->findLayer(100), doc()->layers()[5]);
}

// A damaged file may give two layers one id: the first of the tree answers, whatever the ids
// the elements read.
TEST_F(HomeDocumentTest, FindLayerAnswersTheFirstOfLayersSharingAnId)
{
    ZipArchive archive;
    // The id 300 occurs twice, as "a" below layer 1 and as "c" below layer 2, and "b" takes the id
    // 100 of a top-level layer.
    archive.addEntry("main.xml", "<HomeDocument docVersion=\"2.0\"><entities/><embedSymbols/><envs/><layers>"
                                 "<HomeDesignLayer id=\"1\"><children><HomeDesignLayer id=\"300\" title=\"a\"/>"
                                 "<HomeDesignLayer id=\"100\" title=\"b\"/></children></HomeDesignLayer>"
                                 "<HomeDesignLayer id=\"2\"><children><HomeDesignLayer id=\"300\" title=\"c\"/>"
                                 "</children></HomeDesignLayer></layers></HomeDocument>");
    ASSERT_TRUE(archive.save(path("twice.homx")));
    ASSERT_TRUE(doc()->load(path("twice.homx")));
    EXPECT_EQ(doc()->findLayer(300)->title(), QStringLiteral("a"));
    // "b" also has the id 100 and stands earlier in the file, but it lies one level deeper, so the
    // top-level layer answers.
    EXPECT_EQ(doc()->findLayer(100), doc()->layers()[5]);
    HomeDesignLayer* first = doc()->findLayer(300);
    // With "a" out of the tree, the same id must now lead to "c" instead of to nothing. The layer
    // taken out no longer belongs to the tree, so the test destroys it.
    doc()->findLayer(1)->takeChild(first);
    EXPECT_EQ(doc()->findLayer(300)->title(), QStringLiteral("c"));
    first->destroy();
}

TEST_F(HomeDocumentTest, FindLayerSearchesTopLevelLayersBeforeTheirSubtrees)
{
    HomeDesignLayer* child = doc()->layers()[2]->createChild();
    HomeDesignLayer* grandchild = child->createChild();

    // Layer 100 comes last at the top level, after the layer that has the subtree, and is still
    // found. The child and grandchild are reached by descending, and an id that no layer has gives
    // null.
    EXPECT_EQ(doc()->findLayer(100), doc()->layers()[5]);
    EXPECT_EQ(doc()->findLayer(child->id()), child);
    EXPECT_EQ(doc()->findLayer(grandchild->id()), grandchild);
    EXPECT_EQ(doc()->findLayer(999), nullptr);
}
