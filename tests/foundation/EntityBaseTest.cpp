#include "ReflectionSamples.h"

#include "foundation/XmlFile.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(HomeEntityBase, StartsAliveVisibleAndUnsaved)
{
    SampleEntity entity;
    EXPECT_TRUE(entity.isAlive());
    EXPECT_FALSE(entity.isPreview());
    EXPECT_TRUE(entity.isVisible(false));
    EXPECT_TRUE(entity.isVisible(true));
    EXPECT_EQ(entity.saveId(), -1);
    EXPECT_EQ(entity.zOffset(), 0);
    EXPECT_EQ(entity.hitTest(Vector2(0, 0)), nullptr); // default bounds contain no point
    EXPECT_EQ(saveToText(&entity).rfind(R"(<SampleEntity saveId="-1" zOffset="0.000000000000" layerId="-1" )", 0),
              0u);
}

TEST(HomeEntityBase, ZValueIsTypeLevelPlusOffset)
{
    SampleEntity entity; // the wall's type id: level 1
    std::vector<double> announced;
    entity.zChanged.connect([&](double z) { announced.push_back(z); });
    EXPECT_EQ(entity.zValue(), 1.0f);
    entity.setZOffset(0.5f);
    EXPECT_EQ(entity.zValue(), 1.5f);
    EXPECT_EQ(announced, std::vector<double>{1.5});
}

TEST(HomeEntityBase, ZLevelOfType)
{
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {2, 2}, {3, 2}, {4, 3},  {7, 7},  {8, 3},  {12, 10},
                                         {15, 10}, {17, 9}, {19, 1}, {20, 1}, {21, 1}, {29, 8}, {30, 0}, {34, 0},
                                         {-1, 0},  {1000, 0}};
    for (auto [typeId, level] : cases)
        EXPECT_EQ(HomeEntityBase::zLevelOfType(typeId), level) << typeId;
}

TEST(HomeEntityBase, VisibilityAndAliveSignals)
{
    SampleEntity entity;
    int shown3d = 0;
    std::vector<bool> shown2d;
    std::vector<bool> alive;
    entity.visible3dChanged.connect([&] { ++shown3d; });
    entity.visible2dChanged.connect([&](bool visible) { shown2d.push_back(visible); });
    entity.aliveChanged.connect([&](bool value) { alive.push_back(value); });

    entity.setVisible(false, true);
    EXPECT_EQ(shown3d, 1);
    EXPECT_TRUE(shown2d.empty());
    EXPECT_FALSE(entity.isVisible(true));
    EXPECT_TRUE(entity.isVisible(false));
    entity.setVisible(false, false);
    EXPECT_EQ(shown2d, std::vector<bool>{false});
    entity.setAlive(false);
    entity.setAlive(false); // announced again: no comparison
    EXPECT_EQ(alive, (std::vector<bool>{false, false}));
    entity.setPreview(true);
    EXPECT_TRUE(entity.isPreview());
}

TEST(EntityBase, SetScalarFieldWritesTheFieldsOwnType)
{
    SampleEntity entity;
    entity.setScalarField("flag", 1, true);
    EXPECT_TRUE(entity.flag);
    EXPECT_TRUE(entity.behindFlag[0] && entity.behindFlag[1] && entity.behindFlag[2]);
    entity.setScalarField("precise", 0.1, true);
    EXPECT_EQ(entity.precise, 0.1);
    entity.setScalarField("ratio", 2.5f, true);
    EXPECT_EQ(entity.ratio, 2.5f);
    entity.setScalarField("count", -7, true);
    EXPECT_EQ(entity.count, -7);
    entity.setScalarField("mask", 4000000000u, true);
    EXPECT_EQ(entity.mask, 4000000000u);
    // Out of the whole type's range: the nearest end, not whatever a bare cast gives.
    entity.setScalarField("count", 1e12, true);
    EXPECT_EQ(entity.count, 2147483647);
    entity.setScalarField("count", -1e12, true);
    EXPECT_EQ(entity.count, -2147483647 - 1);
    entity.setScalarField("mask", -1, true);
    EXPECT_EQ(entity.mask, 0u);
    entity.setScalarField("mask", 1e12, true);
    EXPECT_EQ(entity.mask, 4294967295u);
    entity.setScalarField("count", std::nan(""), true);
    EXPECT_EQ(entity.count, 0);
    entity.setScalarField("label", 3, true); // not a scalar: ignored
    entity.setScalarField("nothing", 3, true);
    EXPECT_TRUE(entity.label.isEmpty());
}

TEST(EntityBase, SettersEmitUnlessSilentAndGeometryComesFirst)
{
    SampleEntity entity;
    std::vector<std::string> calls;
    entity.fieldChanged.connect([&](ClassDefinitionBase::Field* field, EntityBase* object) {
        EXPECT_EQ(object, &entity);
        calls.push_back("field " + field->name);
    });
    entity.geometryChanged.connect([&](HomeEntityBase*) { calls.push_back("geometry"); });

    entity.setVector2Field("point", Vector2(1, 2), true);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(entity.point, Vector2(1, 2));

    entity.setVector2Field("point", Vector2(1, 2)); // same value: still announced
    EXPECT_EQ(calls, (std::vector<std::string>{"geometry", "field point"}));

    calls.clear();
    entity.setScalarField("count", 4);
    entity.setVector3Field("position", Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(calls, (std::vector<std::string>{"field count", "field position"}));
    EXPECT_EQ(entity.position, Ogre::Vector3(1, 2, 3));
}

TEST(HomeEntityBase, SaveIds)
{
    SampleEntity first;
    SampleEntity second;
    EXPECT_EQ(first.assignSaveId(7), 8);
    EXPECT_EQ(first.saveId(), 7);
    second.assignSaveId(7);
    SaveIdMap saveIds;
    first.registerSaveId(saveIds);
    second.registerSaveId(saveIds);
    EXPECT_EQ(saveIds.find(7), &second); // entered later wins
}

TEST(EntityBase, ElementsThatNameNoClassAreSkipped)
{
    rapidxml::xml_document<> doc;
    for (const char* name : {"NoSuchClass", "", "sampleentity"}) {
        rapidxml::xml_node<>* element = doc.allocate_node(rapidxml::node_element, name);
        element->append_attribute(doc.allocate_attribute("count", "3"));
        EXPECT_EQ(EntityBase::createFromXml(element), nullptr) << name;
    }
    EXPECT_EQ(EntityBase::createFromXml(nullptr), nullptr);
}

TEST(EntityBase, CreateFromXmlFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto writeFile = [&](const char* name, const char* bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder.filePath(name).toStdString();
    };
    EntityBase* object = EntityBase::createFromXmlFile(writeFile("ok.xml", R"(<HelpPage fileName="1.htm"><x/></HelpPage>)"));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->className(), "HelpPage");
    object->destroy();

    for (const char* bad : {"", "<HelpPage fileName=\"1.htm\">", "<Unknown/>", "<<>>"})
        EXPECT_EQ(EntityBase::createFromXmlFile(writeFile("bad.xml", bad)), nullptr) << bad;
    EXPECT_EQ(EntityBase::createFromXmlFile(folder.filePath("missing.xml").toStdString()), nullptr);
}

// Every home entity made while loading a small design is gone after the design is torn
// down, and nothing is reported.
TEST(HomeEntityBase, NoLiveEntitiesAfterTeardown)
{
    const int before = HomeEntityBase::liveCount();
    ASSERT_EQ(before, 0);
    XmlDocument document;
    ASSERT_TRUE(parseXmlBytes(R"(<entities><SampleEntity saveId="1" target="2"/><SampleEntity saveId="2"/>
                                 <Unknown saveId="3"/></entities>)",
                              document));
    std::vector<HomeEntityBase*> entities;
    for (auto* element = document.root()->first_node(); element; element = element->next_sibling())
        if (EntityBase* object = EntityBase::createFromXml(element))
            entities.push_back(static_cast<HomeEntityBase*>(object));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(HomeEntityBase::liveCount(), before + 2);

    testing::internal::CaptureStdout();
    EXPECT_EQ(HomeEntityBase::reportLiveCount(), before + 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(before + 2));

    for (HomeEntityBase* entity : entities)
        entity->destroy();
    EXPECT_EQ(HomeEntityBase::liveCount(), before);
    testing::internal::CaptureStdout();
    EXPECT_EQ(HomeEntityBase::reportLiveCount(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
