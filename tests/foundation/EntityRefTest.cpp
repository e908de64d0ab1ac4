#include "ReflectionSamples.h"

#include "foundation/XmlFile.h"

#include <gtest/gtest.h>
#include <map>

namespace {

std::string targetText(SampleEntity& entity)
{
    rapidxml::xml_document<> doc;
    return entity.saveXml(doc)->first_attribute("target")->value();
}

TEST(EntityRef, WrittenAsTheSaveIdOfAnAliveTarget)
{
    auto* target = new SampleEntity;
    target->assignSaveId(12);
    SampleEntity owner;
    EXPECT_EQ(targetText(owner), "-1");
    owner.target.set(target);
    EXPECT_EQ(targetText(owner), "12");
    target->setAlive(false);
    EXPECT_EQ(targetText(owner), "-1");
    target->setAlive(true);
    target->destroy();
    EXPECT_EQ(owner.target.get(), nullptr);
    EXPECT_EQ(targetText(owner), "-1");
}

TEST(EntityRef, SetCallsBackOnlyForANewNonNullTargetAndDropsOldConnections)
{
    SampleEntity first;
    SampleEntity second;
    SampleEntity owner;
    owner.target.set(&first);
    owner.target.set(&first);
    EXPECT_EQ(owner.targetChanges, 1);
    first.geometryChanged.emit(&first);
    EXPECT_EQ(owner.targetGeometryChanges, 1);

    owner.target.set(&second);
    EXPECT_EQ(owner.targetChanges, 2);
    first.geometryChanged.emit(&first);
    second.geometryChanged.emit(&second);
    EXPECT_EQ(owner.targetGeometryChanges, 2);

    owner.target.set(nullptr);
    EXPECT_EQ(owner.targetChanges, 2);
    second.geometryChanged.emit(&second);
    EXPECT_EQ(owner.targetGeometryChanges, 2);
}

// An entity whose storage outlives it, so that a new one can be built where it stood, as the
// allocator may do with freed memory: what is left of the old entity then shows.
struct ReusedEntity : SampleEntity {
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void*) {}
};

TEST(EntityRef, ConnectionsToADestroyedTargetAreLeftAlone)
{
    alignas(ReusedEntity) unsigned char storage[sizeof(ReusedEntity)];
    auto* target = new (storage) ReusedEntity;
    auto* owner = new SampleEntity;
    owner->target.set(target);
    target->destroy();
    EXPECT_EQ(owner->target.get(), nullptr);

    // A new entity where the target was, with a connection equal to the owner's old one.
    auto* occupant = new (storage) ReusedEntity;
    const auto slot = SignalDelegate<void(HomeEntityBase*)>::member(owner, &SampleEntity::onTargetGeometryChanged);
    occupant->geometryChanged.connect(owner, &SampleEntity::onTargetGeometryChanged);
    owner->target.set(nullptr); // the target is gone already: nothing to do
    owner->destroy();           // its guard must not touch the old target's signal
    EXPECT_FALSE(occupant->geometryChanged.isEmpty()) << "the owner's guard disconnected a signal it no longer watches";

    occupant->geometryChanged.disconnect(slot);
    EXPECT_TRUE(occupant->geometryChanged.isEmpty());
    occupant->destroy();
}

// Saved with ids in list order, loaded in two passes: every reference finds its target,
// also one that points forward in the file or at itself; an id nobody has leaves it empty.
TEST(EntityRef, SaveIdsResolveInTheSecondPass)
{
    SampleEntity a, b, c;
    a.target.set(&c);
    b.target.set(&b);
    int next = 1;
    for (SampleEntity* entity : {&a, &b, &c})
        next = entity->assignSaveId(next);
    EXPECT_EQ(next, 4);

    rapidxml::xml_document<> out;
    rapidxml::xml_node<>* list = out.allocate_node(rapidxml::node_element, "entities");
    for (SampleEntity* entity : {&a, &b, &c})
        list->append_node(entity->saveXml(out));
    std::string text = printElement(list);
    text.insert(text.size() - std::string("</entities>").size(), R"(<SampleEntity saveId="9" target="40"/>)");

    XmlDocument in;
    ASSERT_TRUE(parseXmlBytes(QByteArray::fromStdString(text), in));
    std::vector<SampleEntity*> loaded;
    SaveIdMap saveIds;
    for (auto* element = in.root()->first_node(); element; element = element->next_sibling()) {
        auto* entity = static_cast<SampleEntity*>(EntityBase::createFromXml(element));
        entity->registerSaveId(saveIds);
        loaded.push_back(entity);
    }
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[0]->target.get(), nullptr); // nothing before the second pass
    for (SampleEntity* entity : loaded)
        entity->resolveReferences(saveIds);

    EXPECT_EQ(loaded[0]->target.get(), loaded[2]);
    EXPECT_EQ(loaded[1]->target.get(), loaded[1]);
    EXPECT_EQ(loaded[2]->target.get(), nullptr);
    EXPECT_EQ(loaded[3]->target.get(), nullptr);
    EXPECT_EQ(loaded[0]->targetChanges, 1);
    for (SampleEntity* entity : loaded)
        entity->destroy();
}

TEST(EntityRef, ANegativeSavedIdLeavesTheReferenceAlone)
{
    SampleEntity target;
    SampleEntity owner;
    owner.target.set(&target);
    owner.target.savedId = -1;
    SaveIdMap saveIds{{-1, &owner}};
    owner.resolveReferences(saveIds);
    EXPECT_EQ(owner.target.get(), &target);
}

} // namespace
