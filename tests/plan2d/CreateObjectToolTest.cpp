/*
 * Drives the tool that places furniture symbols: a preview of the current symbol follows the
 * pointer, a click makes that very object part of the plan, and a new preview takes its place. The
 * tests choose the symbol through the library, feed in moves, clicks and keys, and read back the
 * preview, the placed objects, the tip and the undo stack. The second fixture runs the same tool
 * over a temporary app directory, to check the height and materials an object takes from files.
 */
#include "PlaceToolFixture.h"

#include "document/home/HomeDesignLayer.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "plan2d/tools/CreateObjectViewHandler.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

class CreateObjectToolTest : public PlaceToolFixture {
protected:
    void SetUp() override
    {
        PlaceToolFixture::SetUp();
        tool = std::make_unique<CreateObjectViewHandler>();
    }

    void TearDown() override
    {
        // The reverse of SetUp(): the base teardown runs while the tool still exists, and the tool
        // is destroyed after it.
        PlaceToolFixture::TearDown();
        tool.reset();
    }

    HomeObject* preview() const { return tool->previewObject(); }
    DxfSymbol* symbolOf(const char* url) const { return symbols->getSymbol(QString::fromLatin1(url)); }

    std::unique_ptr<CreateObjectViewHandler> tool;
    // Tells the user that holding Ctrl turns snapping off; expected only while a snap is in
    // effect.
    const QString snapTip = QStringLiteral("按住 Ctrl 禁用吸附");
};

TEST_F(CreateObjectToolTest, PreviewOfTheCurrentSymbolWaitsOutOfSightUntilTheFirstMove)
{
    symbols->setCurrentSymbol(symbolOf(PlanSamples::kBedUrl));
    tool->install();
    HomeObject* object = preview();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isPreview());
    EXPECT_EQ(object->symbolUrl(), QString::fromLatin1(PlanSamples::kBedUrl));
    EXPECT_EQ(object->getSymbolSize(), symbolOf(PlanSamples::kBedUrl)->bounds().size());
    // Out of sight means parked at (-10, -10), not hidden: the item counts as shown from the
    // start, so the first move only has to change the position.
    EXPECT_PLAN_NEAR(object->getPosition2d(), Vector2(-10, -10));
    EXPECT_TRUE(itemShown(object));

    driver->move({2, 3});
    EXPECT_PLAN_NEAR(object->getPosition2d(), pointer({2, 3}));
    // A preview belongs to the document's entities but does not count as placed.
    EXPECT_TRUE(placed<HomeObject>().empty());
}

TEST_F(CreateObjectToolTest, SnapsAgainstAWallFaceUnlessCtrlIsHeld)
{
    PlanSamples::addWall({0, 0}, {6, 0}, 0.24f); // upper face at y = 0.12
    tool->install();
    driver->move({3, 2});
    // Half the depth is measured on the preview itself, so the gaps below lie between the wall
    // face and the object's near side, whatever size the symbol has.
    const Box2d box = preview()->bounds().boundingBox();
    const float half = (box.max.y - box.min.y) / 2;
    const Vector2 gapOf10cm(3, 0.12f + 0.1f + half);

    // The near side would be at y = 0.22, 10 cm off the face at 0.12; the snap closes that gap and
    // leaves x with the pointer.
    driver->move(gapOf10cm);
    EXPECT_NEAR(preview()->bounds().boundingBox().min.y, 0.12f, 1e-4f) << "against the face";
    EXPECT_NEAR(preview()->getPosition2d().x, pointer(gapOf10cm).x, 1e-4f);
    EXPECT_EQ(tip(), snapTip);

    // The same spot with Ctrl held: the preview returns to the pointer and the tip goes.
    driver->move(gapOf10cm, Qt::ControlModifier);
    EXPECT_PLAN_NEAR(preview()->getPosition2d(), pointer(gapOf10cm));
    EXPECT_EQ(tip(), QString());

    // Now the near side is at y = 0.42, too far to snap, so the reach lies somewhere between 10
    // and 30 cm.
    const Vector2 gapOf30cm(3, 0.12f + 0.3f + half);
    driver->move(gapOf30cm);
    EXPECT_PLAN_NEAR(preview()->getPosition2d(), pointer(gapOf30cm));
    EXPECT_EQ(tip(), QString());
}

TEST_F(CreateObjectToolTest, SpaceTurnsByQuarterTurnsAndTheNextObjectKeepsTheTurn)
{
    tool->install();
    driver->move({2, 2});
    for (float expected : {90.0f, 180.0f, 270.0f}) {
        driver->key(Qt::Key_Space);
        EXPECT_FLOAT_EQ(preview()->rotation(), expected);
    }
    // Kept to show that the click places the preview object itself, with its turn, and that the
    // next preview is a different object.
    HomeObject* first = preview();
    clickAt({2, 2});

    ASSERT_EQ(placed<HomeObject>(), std::vector<HomeObject*>{first});
    EXPECT_FLOAT_EQ(first->rotation(), 270);
    ASSERT_NE(preview(), nullptr);
    EXPECT_NE(preview(), first);
    EXPECT_FLOAT_EQ(preview()->rotation(), 270);

    // The fourth quarter turn goes from 270 back to 0, not on to 360.
    driver->key(Qt::Key_Space);
    EXPECT_FLOAT_EQ(preview()->rotation(), 0) << "wrapped";
}

TEST_F(CreateObjectToolTest, EachPlacementIsOneUndoStep)
{
    tool->install();
    clickAt({1, 1});
    clickAt({3, 1});
    const std::vector<HomeObject*> objects = placed<HomeObject>();
    ASSERT_EQ(objects.size(), 2u);
    // Only placements are recorded; making and moving the previews leaves the undo stack alone.
    EXPECT_EQ(commands.undoCount(), 2);
    EXPECT_PLAN_NEAR(objects[0]->getPosition2d(), pointer({1, 1}));
    EXPECT_PLAN_NEAR(objects[1]->getPosition2d(), pointer({3, 1}));
    EXPECT_FALSE(objects[1]->isPreview());

    commands.undo();
    EXPECT_FALSE(objects[1]->isAlive());
    EXPECT_TRUE(objects[0]->isAlive());
    EXPECT_TRUE(preview()->isAlive()) << "the preview is not affected";
}

TEST_F(CreateObjectToolTest, AnObjectPlacedWhileItsLayerIsHiddenIsHiddenWithTheRest)
{
    tool->install();
    clickAt({1, 1});
    // Leaves the tool, so no preview is under way when the layer is hidden.
    escape();
    HomeDesignLayer* planning = doc()->findLayer(1); // the furniture's layer
    planning->setVisible(false, false);

    tool->install();
    clickAt({3, 1});
    const std::vector<HomeObject*> objects = placed<HomeObject>();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FALSE(itemShown(objects[0]));
    // The second object was placed after the layer was hidden, so it has to take the layer's state
    // as it is placed. Showing the layer again brings it back, so it was hidden with the layer and
    // not by itself.
    EXPECT_FALSE(itemShown(objects[1]));

    planning->setVisible(true, false);
    EXPECT_TRUE(itemShown(objects[1]));
}

TEST_F(CreateObjectToolTest, AClickBeforeTheFirstMovePlacesNothing)
{
    tool->install();
    // The preview is still parked at (-10, -10); a click that placed it now would leave an object
    // far from the pointer.
    driver->click({2, 2});
    EXPECT_TRUE(placed<HomeObject>().empty());
    EXPECT_EQ(commands.undoCount(), 0);

    clickAt({2, 2});
    driver->click({2, 2}); // a second click without moving: the new preview is still out of sight
    ASSERT_EQ(placed<HomeObject>().size(), 1u);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_PLAN_NEAR(placed<HomeObject>()[0]->getPosition2d(), pointer({2, 2}));
}

TEST_F(CreateObjectToolTest, WithoutACurrentSymbolNothingIsShownOrPlacedUntilOneIsChosen)
{
    symbols->setCurrentSymbol(nullptr);
    tool->install();
    EXPECT_EQ(preview(), nullptr);
    // With no preview to act on, clicks and Space must pass without effect.
    clickAt({2, 2});
    driver->key(Qt::Key_Space);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_FALSE(hasPreviewEntity());

    // Choosing a symbol while the tool is active makes the preview at once, without installing the
    // tool again.
    symbols->setCurrentSymbol(symbolOf(PlanSamples::kBedUrl));
    ASSERT_NE(preview(), nullptr);
    clickAt({2, 2});
    EXPECT_EQ(placed<HomeObject>().size(), 1u);
}

TEST_F(CreateObjectToolTest, AnotherSymbolReplacesThePreviewAndARemovedOneLeavesNone)
{
    tool->install();
    driver->move({2, 2});
    // Turned first, so that the 0 expected below means something: a new symbol starts unturned,
    // while the next copy of the same symbol keeps the turn.
    driver->key(Qt::Key_Space);
    HomeObject* bed = preview();

    const char* chairUrl = "/innersymbol/chair.dxf";
    symbols->setCurrentSymbol(symbolOf(chairUrl));
    ASSERT_NE(preview(), nullptr);
    EXPECT_NE(preview(), bed);
    EXPECT_EQ(preview()->symbolUrl(), QString::fromLatin1(chairUrl));
    EXPECT_FLOAT_EQ(preview()->rotation(), 0);
    // Compares addresses only, so the old preview is not read after the tool has replaced it.
    EXPECT_EQ(std::count(doc()->entities().begin(), doc()->entities().end(), bed), 0) << "the old one is gone";

    symbols->setCurrentSymbol(nullptr);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(hasPreviewEntity());
    clickAt({2, 2});
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(CreateObjectToolTest, LeavingTheToolTakesThePreviewAway)
{
    tool->install();
    driver->move({2, 2});
    escape();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(hasPreviewEntity());
    EXPECT_EQ(viewService.handler(1), nullptr);
}

// A library of one chair whose 3D model folder lists material overrides.
class CreateObjectModelTest : public CreateObjectToolTest {
protected:
    void SetUp() override
    {
        // Looked up before the temporary directory is made, while the path still leads to the real
        // drawing to copy from.
        const QString drawing = appFilePath("/innersymbol/chair.dxf");
        app = std::make_unique<TempAppDir>();
        QDir(app->dir.path()).mkpath(QStringLiteral("innersymbol"));
        QDir(app->dir.path()).mkpath(QStringLiteral("facility3d/chair"));
        ASSERT_TRUE(QFile::copy(drawing, app->path(QStringLiteral("/innersymbol/chair.dxf"))));
        ASSERT_TRUE(writeFileBytes(R"(<symbols><SymbolDefine title="椅子" file="chair.dxf" )"
                                   R"(resPath3d="/facility3d/chair/metaScene.xml" heightPosition="0.45"/></symbols>)",
                                   app->path(QStringLiteral("/innersymbol/config.xml"))));
        ASSERT_TRUE(writeFileBytes(R"(<materials><RenderMaterial orginalName="Seat"/>)"
                                   R"(<RenderMaterial orginalName="Leg"/></materials>)",
                                   app->path(QStringLiteral("/facility3d/chair/materials.xml"))));
        // Last, so that the drawing, the library and the materials are all in place before the
        // base fixture and the tool come to read them.
        CreateObjectToolTest::SetUp();
    }

    void TearDown() override
    {
        CreateObjectToolTest::TearDown();
        // Sets the app directory up again for the tests that follow; the temporary folder object
        // itself lasts until the fixture is destroyed.
        initAppDir();
    }

    std::unique_ptr<TempAppDir> app;
};

TEST_F(CreateObjectModelTest, ObjectTakesTheSymbolHeightAndTheMaterialsBesideItsModel)
{
    tool->install();
    HomeObject* object = preview();
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->getElevation(), 0.45f);
    // The materials file lies in the folder of the scene named by resPath3d, and its entries are
    // expected in file order.
    const std::vector<RenderMaterial*> materials = object->getMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->orginalName(), QStringLiteral("Seat"));
    EXPECT_EQ(materials[1]->orginalName(), QStringLiteral("Leg"));

    clickAt({1, 1});
    ASSERT_EQ(placed<HomeObject>().size(), 1u);
    EXPECT_FLOAT_EQ(placed<HomeObject>()[0]->getElevation(), 0.45f) << "the pointer moves it in the plan only";
    EXPECT_TRUE(preview()->getMaterials().size() == 2u) << "every copy reads its own";
}

} // namespace
