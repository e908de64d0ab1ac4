// Geometry far out or not finite ended the program with an engine assertion as soon as the 3D
// view took it. Whatever a file or the code puts into the design, the view draws its frames,
// and every node and box the engine holds stays finite.
#include "scene3d_view/CompositedSceneFixture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/HomeWall.h"
#include "foundation/Files.h"
#include "scene3d/BuildingPlan.h"
#include "scene3d/lights/LightingObjectCreators.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"

#include <OgreSceneNode.h>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

bool isFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first node below the root whose placement or box is not finite, or an empty text.
std::string firstUnsoundNode(const Ogre::SceneNode* node)
{
    const Ogre::Quaternion q = node->_getDerivedOrientation();
    const Ogre::AxisAlignedBox& box = node->_getWorldAABB();
    const bool boxSound = !box.isFinite() || (isFinite(box.getMinimum()) && isFinite(box.getMaximum()));
    if (!isFinite(node->_getDerivedPosition()) || !isFinite(node->_getDerivedScale())
        || !std::isfinite(q.w + q.x + q.y + q.z) || !boxSound)
        return node->getName();
    for (const Ogre::Node* child : node->getChildren()) {
        const std::string found = firstUnsoundNode(static_cast<const Ogre::SceneNode*>(child));
        if (!found.empty())
            return found;
    }
    return {};
}

// The bytes of a field's value when it holds numbers (floats, doubles, vectors, turns), or 0.
size_t numericSize(const ClassDefinitionBase::Field& field)
{
    switch (field.type) {
    case FieldFloat: return sizeof(float);
    case FieldDouble: return sizeof(double);
    case FieldVector2: return sizeof(Vector2);
    case FieldVector3: return sizeof(Ogre::Vector3);
    case FieldQuaternion: return sizeof(Ogre::Quaternion);
    default: return 0;
    }
}

// Puts value into the field's first number (all of it for a float or a double).
void writeFirstNumber(const ClassDefinitionBase::Field& field, EntityBase* entity, float value)
{
    void* address = field.valueAddress(entity);
    if (field.type == FieldDouble)
        *static_cast<double*>(address) = value;
    else
        *static_cast<float*>(address) = value; // x of a vector, w of a turn
}

class FarOutGeometryGlTest : public CompositedSceneFixture
{
protected:
    void SetUp() override
    {
        CompositedSceneFixture::SetUp();
        ServiceRegistry::instance()->registerService(&symbols, ISymbolManager::kServiceId);
        registerScene3dObjects();
        registerLightingObjects();
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
        document->createDefaults();
        viewModeChanged.emit(true, false);
    }
    void TearDown() override
    {
        document->clear();
        document.reset();
        scene3d.reset();
        EmbedFileManager::instance().clear();
        CompositedSceneFixture::TearDown();
    }

    // Draws a frame and says where the engine holds something not finite.
    std::string drawAndCheck()
    {
        render();
        return firstUnsoundNode(scene->getRootSceneNode());
    }

    // A room of four walls with a door and a window, a pillar, a table, a ceiling, a spot lamp
    // and a point lamp.
    void buildRoom()
    {
        wall = addPlanWall(*document, {0, 0}, {6, 0});
        addPlanWall(*document, {6, 0}, {6, 4});
        addPlanWall(*document, {6, 4}, {0, 4});
        addPlanWall(*document, {0, 4}, {0, 0});
        door = addPlanOpening<HomeDoor>(wall, 1.0f, 0.9f, 2.1f, 0.0f);
        window = addPlanOpening<HomeWindow>(wall, 3.5f, 1.5f, 1.2f, 0.9f);
        area = new HomeArea;
        for (const Vector2& at : {Vector2(0, 0), Vector2(6, 0), Vector2(6, 4), Vector2(0, 4)}) {
            auto* p = new HomeAreaPoint;
            p->setPositionSilently(at);
            area->addPoint(p);
        }
        document->addEntity(area);
        pillar = new HomePillar;
        pillar->setPosition({5, 3});
        document->addEntity(pillar);
        table = new HomeObject;
        const QString url = QStringLiteral("/innersymbol/dining_table.dxf");
        table->setSymbolUrl(url);
        if (DxfSymbol* symbol = symbols.getSymbol(url))
            table->setSymbolSize(symbol->bounds().size());
        table->setPosition3d({3, 2, 0});
        document->addEntity(table);
        ceiling = new HomeCeiling;
        ceiling->setPosition3d({2, 2, 2.6f});
        document->addEntity(ceiling);
        lamp = new HomeLampLight;
        lamp->setPosition3d({4, 1, 2.4f});
        document->addEntity(lamp);
        pointLamp = new HomePointLight;
        pointLamp->setPosition3d({1, 3, 2.4f});
        document->addEntity(pointLamp);
    }

    ISymbolManager symbols;
    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    std::unique_ptr<HomeDocument> document;
    HomeWall* wall = nullptr;
    HomeDoor* door = nullptr;
    HomeWindow* window = nullptr;
    HomeArea* area = nullptr;
    HomePillar* pillar = nullptr;
    HomeObject* table = nullptr;
    HomeCeiling* ceiling = nullptr;
    HomeLampLight* lamp = nullptr;
    HomePointLight* pointLamp = nullptr;
};

// A wall at +-1e30 m (alone, and in an otherwise sound room) and walls of "nan" and "inf":
// each design opens and its first frame is drawn.
TEST_F(FarOutGeometryGlTest, TheHostileDesignsLoadAndDraw)
{
    QTemporaryDir dir;
    const QString nanInf = dir.filePath("nan_inf.homx");
    ZipArchive archive;
    archive.addEntry(QStringLiteral("main.xml"),
                     readFileBytes(QStringLiteral(HOMEDESIGN_HOSTILE_DATA "/load_wall_nan_inf.xml")));
    ASSERT_TRUE(archive.save(nanInf));
    for (const QString& file : {QStringLiteral(HOMEDESIGN_HOSTILE_DATA "/wall_far_out.homx"),
                                QStringLiteral(HOMEDESIGN_HOSTILE_DATA "/room_with_far_out_wall.homx"), nanInf}) {
        SCOPED_TRACE(file.toStdString());
        document->clear();
        document->createDefaults();
        ASSERT_TRUE(document->load(file));
        EXPECT_FALSE(document->entities().empty());
        EXPECT_EQ(drawAndCheck(), "");
    }
}

// The edits the program makes through the entities' own setters, each to a value no engine
// can place: NaN, infinity and a finite number far beyond the design range.
TEST_F(FarOutGeometryGlTest, EditsToUnplaceableValuesDraw)
{
    const float unsound[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f};
    const struct {
        const char* what;
        std::function<void(float)> edit;
    } edits[] = {
        {"wall end", [this](float v) { wall->setPosition2({v, 0}); }},
        {"wall start", [this](float v) { wall->setPosition1({1, v}); }},
        {"wall thickness", [this](float v) { wall->setThickness(v); }},
        {"pillar position", [this](float v) { pillar->setPosition({v, 1}); }},
        {"pillar size", [this](float v) { pillar->setSize({1, v}); }},
        {"table position", [this](float v) { table->setPosition3d({1, v, 0}); }},
        {"table scale", [this](float v) { table->setScale3d({v, 1, 1}); }},
        {"table turn", [this](float v) { table->setOrientation({v, 0, 0, 1}); }},
        {"lamp at infinity", [this](float v) { lamp->setPosition3d({v, v, 2}); }},
        {"point lamp position", [this](float v) { pointLamp->setPosition3d({2, 2, v}); }},
        {"ceiling position", [this](float v) { ceiling->setPosition3d({v, 2, 2.6f}); }},
    };
    for (const auto& e : edits) {
        for (float value : unsound) {
            SCOPED_TRACE(std::string(e.what) + " " + std::to_string(value));
            document->clear();
            document->createDefaults();
            buildRoom();
            ASSERT_EQ(drawAndCheck(), "");
            e.edit(value);
            EXPECT_EQ(drawAndCheck(), "");
        }
    }
}

// Every number of everything the view shows, set through the code to a value no engine can
// place and put back again: every frame is drawn, and the engine never holds it.
TEST_F(FarOutGeometryGlTest, NoFieldSetToAnUnplaceableValueReachesTheEngine)
{
    buildRoom();
    ASSERT_EQ(drawAndCheck(), "");
    struct Target {
        EntityBase* entity;
        HomeEntityBase* shown; // the entity whose 3D object draws it
    };
    const Target targets[] = {{wall, wall},   {door, door},   {window, window},     {pillar, pillar},
                              {table, table}, {lamp, lamp},   {pointLamp, pointLamp}, {ceiling, ceiling},
                              {area->points()[1], area}};
    const float unsound[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             1e30f};
    for (const Target& target : targets) {
        for (const ClassDefinitionBase::Field& field : target.entity->classDefinition()->fields()) {
            const size_t size = numericSize(field);
            if (size == 0)
                continue;
            char kept[sizeof(Ogre::Quaternion)];
            std::memcpy(kept, field.valueAddress(target.entity), size);
            for (float value : unsound) {
                SCOPED_TRACE(std::string(target.entity->className()) + "." + field.name + " " + std::to_string(value));
                writeFirstNumber(field, target.entity, value);
                target.entity->fieldChanged.emit(const_cast<ClassDefinitionBase::Field*>(&field), target.entity);
                target.shown->geometryChanged.emit(target.shown);
                EXPECT_EQ(drawAndCheck(), "");
                std::memcpy(field.valueAddress(target.entity), kept, size);
                target.entity->fieldChanged.emit(const_cast<ClassDefinitionBase::Field*>(&field), target.entity);
                target.shown->geometryChanged.emit(target.shown);
            }
        }
    }
    EXPECT_EQ(drawAndCheck(), "");
}

} // namespace
