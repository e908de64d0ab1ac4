#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"

#include "document/symbols/DxfSymbol.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePointLight.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"

#include <OgreMatrix3.h>
#include <cmath>

namespace {

const QString kBedUrl = QStringLiteral("/innersymbol/double_bed.dxf");

// An object 1000 x 500 drawing units at the origin, in no document.
HomeObject* makeObject()
{
    auto* object = new HomeObject;
    object->setSymbolSize(Vector2(1000, 500));
    return object;
}

void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

using HomeObjectTest = DocumentFixture;

TEST_F(HomeObjectTest, RotationIsWrappedIntoZeroTo360)
{
    HomeObject* object = makeObject();
    struct Case {
        float given, stored;
    } cases[] = {{-90, 270}, {725, 5}, {360, 0}, {-360, 0}, {359.5f, 359.5f}, {-1e-8f, 0}};
    int geometry = 0;
    object->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });
    for (const Case& c : cases) {
        object->setRotation(c.given);
        EXPECT_FLOAT_EQ(object->rotation(), c.stored) << c.given;
        EXPECT_FALSE(std::signbit(object->rotation())) << c.given;
    }
    EXPECT_EQ(geometry, static_cast<int>(std::size(cases)));
    object->destroy();
}

TEST_F(HomeObjectTest, SizeIsTheSymbolTimesBothScalesAndSetSizeRoundTrips)
{
    HomeObject* object = makeObject();
    expectNear(object->size(), Vector2(1, 0.5f));

    object->setCustomModelSize(2.0f, 0.25f); // the model is 2 x 0.25 m
    expectNear(object->size(), Vector2(2, 0.25f));
    object->setScale2d(Vector2(1.5f, 3));
    const Vector2 size = object->size();
    object->setSize(size);
    expectNear(object->getScale2d(), Vector2(1.5f, 3));

    object->setSize(Vector2(0, 2));
    EXPECT_FLOAT_EQ(object->getScale2d().x, 1e-6f);
    EXPECT_FLOAT_EQ(object->getScale2d().y, 2 / 0.25f);

    object->setSize(Vector2(-1, std::nanf("")));
    EXPECT_FLOAT_EQ(object->getScale2d().x, 1e-6f);
    EXPECT_FLOAT_EQ(object->getScale2d().y, 1e-6f);

    object->setScale2d(Vector2(0, -3));
    EXPECT_EQ(object->getScale2d(), Vector2(1e-6f, 1e-6f));
    object->destroy();
}

// With no drawing to size, no scale can give a size: the scale stays finite and is kept.
TEST_F(HomeObjectTest, AnObjectWithoutSymbolSizeKeepsAFiniteScaleAndIsNeverHit)
{
    auto* object = new HomeObject;
    object->setScale2d(Vector2(2, 3));
    object->setSize(Vector2(1, 1));
    EXPECT_EQ(object->getScale2d(), Vector2(2, 3));
    EXPECT_EQ(object->size(), Vector2(0, 0));
    EXPECT_EQ(object->hitTest(Vector2(0, 0)), nullptr);

    object->setCustomModelSize(1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(object->getCustomModelScale().x));
    EXPECT_TRUE(std::isfinite(object->getCustomModelScale().y));

    rapidxml::xml_document<> document;
    const std::string saved = printElement(object->saveXml(document));
    EXPECT_EQ(saved.find("inf"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("nan"), std::string::npos) << saved;
    object->destroy();
}

TEST_F(HomeObjectTest, BoundsTurnWithThePlanRotationAboutThePosition)
{
    HomeObject* object = makeObject();
    object->setPosition(Vector2(3, 2));
    object->setRotation(90);
    EXPECT_EQ(object->hitTest(Vector2(3, 2.45f)), object); // 1 m long now along y
    EXPECT_EQ(object->hitTest(Vector2(3.45f, 2)), nullptr);
    expectNear(object->widthAxis(), Vector2(0, 1));
    object->destroy();
}

TEST_F(HomeObjectTest, APointLightKeepsAnAxisAlignedSquareOfFixedSize)
{
    auto* lamp = new HomePointLight;
    lamp->setRotation(45);
    Box2d box = lamp->bounds().boundingBox();
    expectNear(box.size(), Vector2(0.872f, 0.872f));
    lamp->setScale2d(Vector2(2, 1));
    box = lamp->bounds().boundingBox();
    expectNear(box.size(), Vector2(1.744f, 0.872f));
    lamp->destroy();
}

TEST_F(HomeObjectTest, InterfacesAnsweredByObjectsAndLamps)
{
    auto* object = new HomeObject;
    auto* spot = new HomeLampLight;
    auto* point = new HomePointLight;
    for (int id : {0, 1, 2, 5, 8, 9}) {
        EXPECT_NE(object->queryInterface(id), nullptr) << id;
        EXPECT_NE(spot->queryInterface(id), nullptr) << id;
        EXPECT_NE(point->queryInterface(id), nullptr) << id;
    }
    EXPECT_NE(object->queryInterface(ClonableEntityId), nullptr);
    EXPECT_EQ(spot->queryInterface(ClonableEntityId), nullptr);
    EXPECT_EQ(point->queryInterface(ClonableEntityId), nullptr);
    for (int id : {4, 6, 7, 10, 11})
        EXPECT_EQ(object->queryInterface(id), nullptr) << id;

    EXPECT_EQ(spot->symbolUrl(), QString::fromLatin1(ISymbolManager::kLampLightUrl));
    EXPECT_EQ(point->symbolUrl(), QString::fromLatin1(ISymbolManager::kPointLightUrl));
    EXPECT_EQ(spot->getSymbolSize(), Vector2(100, 100));
    EXPECT_EQ(point->getSymbolSize(), Vector2(872, 872));
    EXPECT_EQ(object->layerId(), 1);
    EXPECT_EQ(spot->layerId(), 3);
    EXPECT_EQ(point->layerId(), 3);
    object->destroy();
    spot->destroy();
    point->destroy();
}

TEST_F(HomeObjectTest, ACloneHasEveryFieldAndItsOwnCopiesOfTheMaterials)
{
    HomeObject* source = makeObject();
    source->setSymbolUrl(kBedUrl);
    source->setPosition3d(Ogre::Vector3(1, 2, 0.3f));
    source->setScale3d(Ogre::Vector3(2, 3, 4));
    source->setRotation(30);
    source->setCustomModelSize(0.5f, 0.5f);
    source->setZOffset(0.25f);
    source->setLayerId(101);
    for (const char* name : {"wood", "cloth"}) {
        RenderMaterial* material = newSlotMaterial(name);
        material->setUvScale(2, 3);
        source->addMaterial(material);
    }
    doc()->addEntity(source);

    auto* copy = static_cast<HomeObject*>(static_cast<IClonableEntity*>(source->queryInterface(ClonableEntityId))->clone());

    ASSERT_NE(copy, source);
    EXPECT_EQ(doc()->entities().back(), copy);
    EXPECT_EQ(copy->getSymbolSize(), source->getSymbolSize());
    rapidxml::xml_document<> document;
    EXPECT_EQ(printElement(copy->saveXml(document)), printElement(source->saveXml(document)));
    ASSERT_EQ(copy->getMaterials().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy->getMaterials()[i], source->getMaterials()[i]);
        EXPECT_EQ(copy->getMaterials()[i]->orginalName(), source->getMaterials()[i]->orginalName());
    }
    copy->getMaterials()[0]->setUvScale(5, 5);
    EXPECT_EQ(source->getMaterials()[0]->uvScale(), Vector2(2, 3));
}

TEST_F(HomeObjectTest, OrientationRoundTripsThroughTheEulerAngles)
{
    HomeObject* object = makeObject();
    Ogre::Matrix3 m;
    m.FromEulerAnglesZYX(Ogre::Degree(30), Ogre::Degree(20), Ogre::Degree(10));
    int fields = 0;
    object->fieldChanged.connect([&](EntityBase::Field*, EntityBase*) { ++fields; });
    object->setOrientation(Ogre::Quaternion(m));
    EXPECT_NEAR(object->getRotate().x, 10, 1e-3);
    EXPECT_NEAR(object->getRotate().y, 20, 1e-3);
    EXPECT_NEAR(object->getRotate().z, 30, 1e-3);
    EXPECT_EQ(fields, 1);
    EXPECT_TRUE(object->orientation().equals(Ogre::Quaternion(m), Ogre::Degree(0.01f)));
    object->destroy();
}

TEST_F(HomeObjectTest, LoadingTakesTheSymbolSizeFromTheLibrary)
{
    DxfSymbol* bed = symbols->getSymbol(kBedUrl);
    ASSERT_NE(bed, nullptr);
    ASSERT_FALSE(bed->bounds().isEmpty());
    std::string text = "<HomeObject symbolUrl=\"" + kBedUrl.toStdString() + "\" scale=\"2,1,1\"><materials/></HomeObject>";
    rapidxml::xml_document<> document;
    auto* object = new HomeObject;
    object->loadXml(parseElement(document, text));
    EXPECT_EQ(object->getSymbolSize(), bed->bounds().size());
    EXPECT_TRUE(object->getMaterials().empty());
    expectNear(object->size(), bed->bounds().size() * Vector2(0.002f, 0.001f));
    object->destroy();
}

// An object whose symbol the library lacks is kept, without size, instead of failing.
TEST_F(HomeObjectTest, AnUnknownSymbolLeavesTheObjectWithoutSize)
{
    std::string text = "<HomeObject symbolUrl=\"/innersymbol/none.dxf\" position=\"1,2,0\"/>";
    rapidxml::xml_document<> document;
    auto* object = new HomeObject;
    object->loadXml(parseElement(document, text));
    EXPECT_EQ(object->getSymbolSize(), Vector2(0, 0));
    EXPECT_EQ(object->getPosition2d(), Vector2(1, 2));
    object->destroy();
}

TEST_F(HomeObjectTest, AnObjectWithoutMaterialsSavesAnEmptyMaterialsElement)
{
    HomeObject* object = makeObject();
    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* element = object->saveXml(document);
    rapidxml::xml_node<>* materials = element->first_node("materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->first_node(), nullptr);
    object->destroy();
}

TEST_F(HomeObjectTest, SettersEmitTheirSignalsEvenWithoutChange)
{
    auto* lamp = new HomeLampLight;
    FieldChangeRecorder fields;
    lamp->fieldChanged.connect(&fields, &FieldChangeRecorder::onChanged);
    int geometry = 0;
    lamp->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });

    lamp->setClosed(false);
    EXPECT_EQ(fields.lastName, "isClosed");
    lamp->setPosition(Vector2(0, 0));
    lamp->setScale3d(Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(geometry, 2);
    lamp->setElevation(2.89f);
    lamp->setScaleZ(2);
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(geometry, 2);
    lamp->destroy();
}
