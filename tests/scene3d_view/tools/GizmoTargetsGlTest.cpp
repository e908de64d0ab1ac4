#include "scene3d/BuildingPlan.h"
#include "scene3d_view/FurnitureFixture.h"
#include "scene3d_view/GizmoPictures.h"
#include "scene3d_view/OperateRouting.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnvCube.h"
#include "document/walls/HomeWall.h"
#include "foundation/DeferredCallQueue.h"
#include "render/engine/PictureFile.h"
#include "render/meshes/LineObject.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/building/Window3dObject.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/lights/LightingObjectCreators.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/MoveInPlaneHandler.h"
#include "scene3d/tools/ResizeInPlaneHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"

#include <OgreSceneNode.h>
#include <QDir>
#include <QPoint>

#include <cmath>
#include <memory>

namespace {

const QString kWardrobe = QStringLiteral("/innersymbol/wardrobe.dxf");

// Mouse traffic for a tool, in pixels rounded from screen projections of world points.
struct ToolMouse
{
    IView3D* view = nullptr;

    static QPoint pixelOf(const Ogre::Vector3& point)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(point);
        return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    }
    Ogre::Ray rayAt(const QPoint& p) const { return view->cameraRayAt(p.x(), p.y()); }
    Ogre::Vector3 onPlane(const QPoint& pixel, const Ogre::Plane& plane) const
    {
        const Ogre::Ray ray = rayAt(pixel);
        return ray.getPoint(ray.intersects(plane).second);
    }
    static View3DMouseEvent mouse(const QPoint& p, int button)
    {
        View3DMouseEvent e;
        e.x = p.x();
        e.y = p.y();
        e.button = button;
        return e;
    }
    bool press(IView3DEventHandler& tool, const QPoint& p)
    {
        View3DMouseEvent e = mouse(p, View3DLeftButton);
        return tool.mousePressed(&e, view);
    }
    bool moveTo(IView3DEventHandler& tool, const QPoint& p)
    {
        View3DMouseEvent e = mouse(p, 0);
        return tool.mouseMoved(&e, view);
    }
    bool release(IView3DEventHandler& tool, const QPoint& p)
    {
        View3DMouseEvent e = mouse(p, View3DLeftButton);
        return tool.mouseReleased(&e, view);
    }
};

void lookFrom(const Ogre::Vector3& position, const Ogre::Vector3& direction)
{
    ViewGlobals::setCameraDirection(direction);
    ViewGlobals::setCameraPosition(position);
}

// The library wardrobe as the 3D scene builds it, standing at the origin turned 30 degrees
// about z, seen from the front, a little to the left and above.
class TurnedFurnitureGizmoTest : public FurnitureFixture
{
protected:
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        input.view = view;
        entity = addObject(kWardrobe, &object);
        entity->setOrientation(turn);
        ASSERT_TRUE(entity->orientation().equals(turn, Ogre::Degree(0.05f)));
        lookFrom(Ogre::Vector3(-1, -8, 3), Ogre::Vector3(1, 8, -2));
    }

    const Ogre::Quaternion turn{Ogre::Degree(30), Ogre::Vector3::UNIT_Z};
    ToolMouse input;
    HomeObject* entity = nullptr;
    HomeObject3dObject* object = nullptr;
};

TEST_F(TurnedFurnitureGizmoTest, ScaleHandlesAndDragAxisTurnTheLabelCentreDoesNot)
{
    Scale3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(entity, entity);
    const Ogre::Vector3 xAxis = turn * Ogre::Vector3::UNIT_X;

    // Both x handles lie on the turned x axis through the box centre, turned with it.
    const Ogre::Vector3 plusX = tool.handles()[0]->worldBounds().getCenter();
    const Ogre::Vector3 minusX = tool.handles()[1]->worldBounds().getCenter();
    EXPECT_TRUE((plusX - minusX).normalisedCopy().positionEquals(xAxis, 1e-4f)) << plusX - minusX;
    EXPECT_TRUE(tool.handles()[0]->sceneNode()->_getDerivedOrientation().equals(turn, Ogre::Degree(0.05f)));

    const Ogre::Vector3 startPosition = entity->position3d();
    const Ogre::Vector3 startScale = entity->scale3d();
    const Ogre::AxisAlignedBox local = entity->localBox();
    const float startWidth = local.getSize().x * startScale.x;

    // The expected step from the same rays: the drag plane holds the turned axis and faces the eye.
    const QPoint from = input.pixelOf(plusX);
    const Ogre::Ray first = input.rayAt(from);
    const auto entry = first.intersects(tool.handles()[0]->worldBounds());
    ASSERT_TRUE(entry.first);
    const Ogre::Vector3 hit = first.getPoint(entry.second);
    ASSERT_TRUE(input.press(tool, from));
    ASSERT_EQ(tool.pickedPart(), 0);
    const QPoint to = input.pixelOf(plusX + xAxis * 0.2f);
    input.moveTo(tool, to);
    const Ogre::Vector3 v = ViewGlobals::cameraDirection();
    const Ogre::Plane plane(v.crossProduct(xAxis).crossProduct(xAxis).normalisedCopy(), hit);
    const float d = xAxis.dotProduct(input.onPlane(to, plane) - hit);
    ASSERT_GT(d, 0.1f);
    EXPECT_NEAR(local.getSize().x * entity->scale3d().x, startWidth + d, 1e-3f);
    EXPECT_EQ(entity->scale3d().y, startScale.y);
    EXPECT_EQ(entity->scale3d().z, startScale.z);
    // The face at -x stays where it was: the position walks along the turned axis.
    const float shift = -local.getMinimum().x / local.getSize().x * d;
    EXPECT_TRUE(entity->position3d().positionEquals(startPosition + xAxis * shift, 1e-3f)) << entity->position3d();

    // The label spans the width along the turned axis, about the unturned box centre.
    Ogre::AxisAlignedBox box = local;
    box.scale(entity->scale3d());
    const std::vector<Ogre::Vector3>& ends = tool.label()->line()->points();
    ASSERT_EQ(ends.size(), 10u);
    const Ogre::Vector3 centre = box.getCenter() + entity->position3d();
    EXPECT_TRUE(((ends[0] + ends[3]) / 2).positionEquals(centre, 1e-4f)) << (ends[0] + ends[3]) / 2;
    EXPECT_TRUE((ends[0] - ends[3]).normalisedCopy().positionEquals(xAxis, 1e-4f));
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(box.getSize().x));

    const Ogre::Vector3 draggedPosition = entity->position3d();
    const Ogre::Vector3 draggedScale = entity->scale3d();
    EXPECT_TRUE(input.release(tool, to));
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(entity->position3d(), startPosition);
    EXPECT_EQ(entity->scale3d(), startScale);
    commands.redo();
    EXPECT_EQ(entity->position3d(), draggedPosition);
    EXPECT_EQ(entity->scale3d(), draggedScale);
    service.setHandler(nullptr, 1);
}

TEST_F(TurnedFurnitureGizmoTest, MoveAlongXChangesOnlyXOfTheTurnedObject)
{
    Move3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(object, entity);
    const Ogre::Vector3 start = entity->position3d();

    Ogre::SceneNode* node = tool.arrow(0)->sceneNode();
    const Ogre::Vector3 axis = node->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 onShaft = node->_getDerivedPosition() + axis * node->_getDerivedScale().x * 0.3f;
    const QPoint from = input.pixelOf(onShaft);
    ASSERT_TRUE(input.press(tool, from));
    const QPoint to = from + QPoint(80, 0);
    input.moveTo(tool, to);
    EXPECT_TRUE(input.release(tool, to));

    const Ogre::Vector3 dragged = entity->position3d();
    EXPECT_GT(std::abs(dragged.x - start.x), 0.05f);
    EXPECT_EQ(dragged.y, start.y);
    EXPECT_EQ(dragged.z, start.z);
    EXPECT_TRUE(entity->orientation().equals(turn, Ogre::Degree(0.05f)));
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(entity->position3d(), start);
    commands.redo();
    EXPECT_EQ(entity->position3d(), dragged);
    service.setHandler(nullptr, 1);
}

// Escape reaches the select tool in slot 2, which clears the selection; the tools follow the
// selection, so the tool leaves slot 1 mid-drag. The drag ends there: the object gets its start
// back, nothing is recorded, and moves and releases after the next selection leave that object
// alone.
TEST_F(TurnedFurnitureGizmoTest, EscapeThroughTheSelectToolRestoresTheStartAndRecordsNothing)
{
    HomeObject3dObject* laterObject = nullptr;
    HomeObject* later = addObject(kWardrobe, &laterObject);
    later->setPosition3d(Ogre::Vector3(2.5f, 3, 0));
    for (OperateRouting::Mode mode : {OperateRouting::Move, OperateRouting::Scale}) {
        SCOPED_TRACE(mode == OperateRouting::Move ? "move" : "scale");
        OperateRouting routing(service, mode);
        routing.choose(object);
        IView3DEventHandler* tool = service.handler(1);
        ASSERT_EQ(tool, mode == OperateRouting::Move ? static_cast<IView3DEventHandler*>(&routing.move) : &routing.scale);

        const Ogre::Vector3 startPosition = entity->position3d();
        const Ogre::Vector3 startScale = entity->scale3d();
        QPoint from, to;
        if (mode == OperateRouting::Move) {
            Ogre::SceneNode* node = routing.move.arrow(0)->sceneNode();
            const Ogre::Vector3 axis = node->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
            from = input.pixelOf(node->_getDerivedPosition() + axis * node->_getDerivedScale().x * 0.3f);
            to = from + QPoint(80, 0);
        } else {
            const Ogre::Vector3 plusX = routing.scale.handles()[0]->worldBounds().getCenter();
            from = input.pixelOf(plusX);
            to = input.pixelOf(plusX + turn * Ogre::Vector3::UNIT_X * 0.3f);
        }
        ASSERT_TRUE(input.press(*tool, from));
        input.moveTo(*tool, to);
        ASSERT_TRUE(entity->position3d() != startPosition || entity->scale3d() != startScale);

        routing.pressEscape();
        EXPECT_EQ(routing.editor.selected(), nullptr);
        EXPECT_EQ(service.handler(1), nullptr);
        EXPECT_EQ(entity->position3d(), startPosition);
        EXPECT_EQ(entity->scale3d(), startScale);
        EXPECT_TRUE(entity->orientation().equals(turn, Ogre::Degree(0.05f)));
        EXPECT_FALSE(routing.move.isDragging());
        EXPECT_FALSE(routing.scale.isDragging());
        EXPECT_EQ(routing.scale.draggedPart(), -1);
        EXPECT_EQ(commands.undoCount(), 0);

        const Ogre::Vector3 laterPosition = later->position3d();
        const Ogre::Vector3 laterScale = later->scale3d();
        routing.choose(laterObject);
        ASSERT_EQ(service.handler(1), tool);
        routing.moveAndRelease(to.x() + 30, to.y() + 10);
        EXPECT_EQ(later->position3d(), laterPosition);
        EXPECT_EQ(later->scale3d(), laterScale);
        EXPECT_EQ(entity->position3d(), startPosition);
        EXPECT_EQ(commands.undoCount(), 0);
    }
}

// The rotate tool on the turned wardrobe, chosen for the selection: its rings stand about the
// object's position, whatever the object's own turn.
class TurnedFurnitureRotateTest : public TurnedFurnitureGizmoTest
{
protected:
    void SetUp() override
    {
        TurnedFurnitureGizmoTest::SetUp();
        routing = std::make_unique<OperateRouting>(service, OperateRouting::Rotate);
        routing->choose(object);
        ASSERT_EQ(service.handler(1), &routing->rotate);
    }
    void TearDown() override
    {
        routing.reset();
        TurnedFurnitureGizmoTest::TearDown();
    }

    // The point of the z ring at 45 degrees between +x and -y, on the camera's side.
    Ogre::Vector3 zRingPoint() const
    {
        return entity->position3d() + Ogre::Vector3(1, -1, 0).normalisedCopy() * routing->rotate.gizmoScale();
    }
    // The pixel the drag reaches 90 pixels along the z ring's tangent on screen where the press
    // meets the ring, and the turn in degrees that the pixels sent ask for.
    QPoint alongTangent(const QPoint& from, float& degrees) const
    {
        const Ogre::Vector3 centre = entity->position3d();
        Ogre::Vector3 hit;
        EXPECT_EQ(routing->rotate.pickRing(input.rayAt(from), hit), 2);
        const Ogre::Vector3 t = Ogre::Vector3::UNIT_Z.crossProduct((hit - centre).normalisedCopy());
        const Ogre::Vector2 direction = (ViewGlobals::worldToScreen(hit + t) - ViewGlobals::worldToScreen(hit)).normalisedCopy();
        const QPoint step(int(std::lround(direction.x * 90)), int(std::lround(direction.y * 90)));
        degrees = direction.dotProduct(Ogre::Vector2(float(step.x()), float(step.y())));
        return from + step;
    }
    static void expectRotate(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
    {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(actual[k], expected[k], 1e-3f) << k << ": " << actual << " against " << expected;
    }

    std::unique_ptr<OperateRouting> routing;
};

TEST_F(TurnedFurnitureRotateTest, NinetyPixelsAlongTheZRingTurnNinetyDegreesInOneUndoStep)
{
    Rotate3DViewHandler& tool = routing->rotate;
    const Ogre::Vector3 start = entity->getRotate();
    ASSERT_NEAR(start.z, 30, 1e-3f);
    const QPoint from = input.pixelOf(zRingPoint());
    ASSERT_TRUE(input.press(tool, from));
    ASSERT_EQ(tool.pickedRing(), 2);

    float degrees = 0;
    const QPoint along = alongTangent(from, degrees);
    ASSERT_NEAR(degrees, 90, 0.75f);
    input.moveTo(tool, along);
    const Ogre::Vector3 dragged = entity->getRotate();
    // A turn about z only: the object stays upright.
    expectRotate(dragged, Ogre::Vector3(start.x, start.y, start.z + degrees));
    EXPECT_TRUE(input.release(tool, along));

    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    expectRotate(entity->getRotate(), start);
    commands.redo();
    expectRotate(entity->getRotate(), dragged);
}

// Escape in the rotate tool empties the slots on the next tick; the turn in progress goes back
// there and leaves no undo step.
TEST_F(TurnedFurnitureRotateTest, EscapeMidDragRestoresTheStartTurnAndRecordsNothing)
{
    Rotate3DViewHandler& tool = routing->rotate;
    const Ogre::Vector3 start = entity->getRotate();
    const Ogre::Vector3 position = entity->position3d();
    const QPoint from = input.pixelOf(zRingPoint());
    ASSERT_TRUE(input.press(tool, from));
    float degrees = 0;
    input.moveTo(tool, alongTangent(from, degrees));
    ASSERT_GT(std::abs(entity->getRotate().z - start.z), 45);

    routing->pressEscape();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_EQ(tool.pickedRing(), Rotate3DViewHandler::NoRing);
    expectRotate(entity->getRotate(), start);
    EXPECT_EQ(entity->position3d(), position);
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(TurnedFurnitureRotateTest, RingsOnTheObjectPicture)
{
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    // Along the diagonal every ring shows its band, not just its edge.
    lookFrom(Ogre::Vector3(-4.5f, -4.5f, 5.2f), Ogre::Vector3(1, 1, -1));
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_rotate_on_furniture.png"));
    const Ogre::Vector3 centre = entity->position3d();
    const float c = routing->rotate.gizmoScale() * std::sqrt(0.5f);
    // Ring points at 45 degrees in each ring's plane, on the camera's side.
    const struct
    {
        Ogre::Vector3 offset;
        Ogre::ColourValue colour;
    } rings[] = {{{0, -c, c}, Ogre::ColourValue(1, 0, 0)},
                 {{-c, 0, c}, Ogre::ColourValue(0, 1, 0)},
                 {{c, -c, 0}, Ogre::ColourValue(0, 0, 1)}};
    for (const auto& ring : rings)
        EXPECT_TRUE(colourDominates(shot, ViewGlobals::worldToScreen(centre + ring.offset), ring.colour)) << ring.offset;
}

// An environment cube of 2 m sides at (0, 0, 1) with its 3D object; its local box is the unit cube.
class EnvCubeGizmoTest : public FurnitureFixture
{
protected:
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        input.view = view;
        registerLightingObjects();
        cube = new HomeEnvCube;
        cube->setPositionAndScale(Ogre::Vector3(0, 0, 1), Ogre::Vector3(2));
        HomeDocument::current()->addEntity(cube);
        built = ObjectBase3d::create(cube);
        ASSERT_NE(dynamic_cast<EnvCube3dObject*>(built), nullptr);
        built->initialise();
        lookFrom(Ogre::Vector3(-1, -9, 3), Ogre::Vector3(1, 9, -2));
    }
    void TearDown() override
    {
        FurnitureFixture::TearDown();
        DeferredCallQueue::run();
    }

    ToolMouse input;
    HomeEnvCube* cube = nullptr;
    ObjectBase3d* built = nullptr;
};

TEST_F(EnvCubeGizmoTest, PullingTheXFaceGrowsTheBoxAndKeepsTheOppositeFace)
{
    Scale3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(cube, cube);
    const Ogre::Vector3 handle = tool.handles()[0]->worldBounds().getCenter();
    EXPECT_NEAR(handle.y, 0, 1e-4f);
    EXPECT_NEAR(handle.z, 1, 1e-4f);

    const QPoint from = input.pixelOf(handle);
    const Ogre::Ray first = input.rayAt(from);
    const auto entry = first.intersects(tool.handles()[0]->worldBounds());
    ASSERT_TRUE(entry.first);
    const Ogre::Vector3 hit = first.getPoint(entry.second);
    ASSERT_TRUE(input.press(tool, from));
    const QPoint to = input.pixelOf(handle + Ogre::Vector3(0.2f, 0, 0));
    input.moveTo(tool, to);
    const Ogre::Vector3 v = ViewGlobals::cameraDirection();
    const Ogre::Plane plane(v.crossProduct(Ogre::Vector3::UNIT_X).crossProduct(Ogre::Vector3::UNIT_X).normalisedCopy(), hit);
    const float d = input.onPlane(to, plane).x - hit.x;
    ASSERT_NEAR(d, 0.2f, 0.02f);
    EXPECT_NEAR(cube->scale3d().x, 2 + d, 1e-4f);
    EXPECT_EQ(cube->scale3d().y, 2);
    EXPECT_NEAR(cube->position3d().x, d / 2, 1e-4f);
    EXPECT_NEAR(cube->position3d().x - cube->scale3d().x / 2, -1, 1e-4f) << "the -x face stays";
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(2 + d));
    EXPECT_TRUE(input.release(tool, to));

    ASSERT_EQ(commands.undoCount(), 1);
    const Ogre::Vector3 draggedScale = cube->scale3d();
    commands.undo();
    EXPECT_EQ(cube->position3d(), Ogre::Vector3(0, 0, 1));
    EXPECT_EQ(cube->scale3d(), Ogre::Vector3(2));
    commands.redo();
    EXPECT_EQ(cube->scale3d(), draggedScale);
    service.setHandler(nullptr, 1);
}

// A 4 m wall along x with the program's 3D objects built for it, seen from the front.
class BuildingGizmoTest : public SceneViewFixture
{
protected:
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        input.view = view;
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        registerScene3dObjects();
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
        viewModeChanged.emit(true, false);
        wall = addPlanWall(*document, {0, 0}, {4, 0});
        lookFrom(Ogre::Vector3(2, -6, 1.2f), Ogre::Vector3(0, 1, 0));
    }
    void TearDown() override
    {
        commands.clear();
        document->clear();
        document.reset();
        scene3d.reset();
        for (int type : {1, 7, 10, 17, HomeObject::kTypeId})
            ObjectBase3d::registerCreator(type, nullptr);
        SceneViewFixture::TearDown();
    }

    // The 3D object the wall built for the opening.
    Wall3dAttachement* objectOf(WallAttachment* opening)
    {
        for (ObjectBase3d* built : scene3d->objects()) {
            if (built->entity() != wall)
                continue;
            for (Wall3dAttachement* child : static_cast<Wall3dObject*>(built)->children()) {
                if (child->entity() == opening)
                    return child;
            }
        }
        return nullptr;
    }
    WallAttachment* addOpening(bool door)
    {
        if (door)
            return addPlanOpening<HomeDoor>(wall, 2.4f, 0.9f, 2.0f, 0.0f);
        return addPlanOpening<HomeWindow>(wall, 0.4f, 1.2f, 1.2f, 0.9f);
    }

    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    std::unique_ptr<HomeDocument> document;
    ICommandManager commands;
    ToolMouse input;
    HomeWall* wall = nullptr;
};

TEST_F(BuildingGizmoTest, EachArrowMovesItsOwnCoordinateOnlyOnDoorsAndWindows)
{
    for (bool door : {false, true}) {
        SCOPED_TRACE(door ? "door" : "window");
        WallAttachment* opening = addOpening(door);
        Wall3dAttachement* built = objectOf(opening);
        ASSERT_NE(built, nullptr);
        if (door)
            EXPECT_NE(dynamic_cast<Door3dObject*>(built), nullptr);
        else
            EXPECT_NE(dynamic_cast<Window3dObject*>(built), nullptr);
        MoveInPlaneHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(built);
        const Vector2 start = opening->positionInPlane();

        // The horizontal arrow, 30 px right and 40 px up: only the position along the wall.
        QPoint from = input.pixelOf(tool.horizontalArrow()->worldBounds().getCenter());
        ASSERT_TRUE(input.press(tool, from));
        input.moveTo(tool, from + QPoint(30, -40));
        EXPECT_TRUE(input.release(tool, from + QPoint(30, -40)));
        const Vector2 across = opening->positionInPlane();
        EXPECT_GT(across.x, start.x + 0.05f);
        EXPECT_EQ(across.y, start.y);

        // The vertical arrow, 30 px right and 40 px up: only the height; the label measures it.
        from = input.pixelOf(tool.verticalArrow()->worldBounds().getCenter());
        ASSERT_TRUE(input.press(tool, from));
        input.moveTo(tool, from + QPoint(30, -40));
        EXPECT_EQ(opening->positionInPlane().x, across.x);
        EXPECT_GT(opening->positionInPlane().y, start.y + 0.05f) << "dragging up raises it";
        const std::vector<Ogre::Vector3>& ends = tool.label()->line()->points();
        ASSERT_EQ(ends.size(), 10u);
        EXPECT_NEAR(std::abs(ends[0].z - ends[3].z), opening->positionInPlane().y, 1e-4f);
        EXPECT_TRUE(input.release(tool, from + QPoint(30, -40)));
        const Vector2 raised = opening->positionInPlane();

        ASSERT_EQ(commands.undoCount(), 2);
        commands.undo();
        EXPECT_EQ(opening->positionInPlane(), across);
        // The sill label stays after the drag and follows the undo.
        EXPECT_TRUE(tool.label()->isVisible());
        EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(start.y));
        EXPECT_NEAR(std::abs(ends[0].z - ends[3].z), start.y, 1e-4f);
        commands.undo();
        EXPECT_EQ(opening->positionInPlane(), start);
        commands.redo();
        commands.redo();
        EXPECT_EQ(opening->positionInPlane(), raised);

        service.setHandler(nullptr, 1);
        commands.clear();
    }
}

TEST_F(BuildingGizmoTest, TheMoveStopsAtTheWallsEndsAndTheResizeKeepsTheOppositeEdge)
{
    WallAttachment* window = addOpening(false);
    Wall3dAttachement* built = objectOf(window);
    ASSERT_NE(built, nullptr);
    {
        MoveInPlaneHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(built);
        const QPoint from = input.pixelOf(tool.horizontalArrow()->worldBounds().getCenter());
        ASSERT_TRUE(input.press(tool, from));
        input.moveTo(tool, from + QPoint(600, 0));
        EXPECT_NEAR(window->positionInPlane().x, 4 - 1.2f, 1e-4f);
        input.moveTo(tool, from - QPoint(900, 0));
        EXPECT_NEAR(window->positionInPlane().x, 0, 1e-4f);
        input.release(tool, from - QPoint(900, 0));
        commands.undo();
        service.setHandler(nullptr, 1);
    }

    ResizeInPlaneHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(built);
    const Vector2 start = window->positionInPlane();
    const OrientedRect2d rect = window->rectInPlane();
    const float width = rect.localBox().max.x - rect.localBox().min.x;
    const float height = rect.localBox().max.y - rect.localBox().min.y;
    // Handle 1 is on the left edge: pulled right, the window narrows from the left and its
    // right edge, sill and height stay.
    int left = -1;
    for (int k = 0; k < 4; ++k) {
        const Ogre::Vector3 c = tool.handle(k)->worldBounds().getCenter();
        if (c.x < 0.4f && std::abs(c.z - (0.9f + 0.6f)) < 0.2f)
            left = k;
    }
    ASSERT_NE(left, -1);
    const QPoint from = input.pixelOf(tool.handle(left)->worldBounds().getCenter());
    ASSERT_TRUE(input.press(tool, from));
    input.moveTo(tool, from + QPoint(40, 25));
    const OrientedRect2d narrowed = window->rectInPlane();
    const float lost = width - (narrowed.localBox().max.x - narrowed.localBox().min.x);
    EXPECT_GT(lost, 0.05f);
    EXPECT_NEAR(window->positionInPlane().x, start.x + lost, 1e-4f);
    EXPECT_EQ(window->positionInPlane().y, start.y);
    EXPECT_NEAR(narrowed.localBox().max.y - narrowed.localBox().min.y, height, 1e-5f);
    // Past the right edge it stops at the limit instead of turning inside out.
    input.moveTo(tool, from + QPoint(700, 25));
    const OrientedRect2d least = window->rectInPlane();
    EXPECT_GT(least.localBox().max.x - least.localBox().min.x, ResizeInPlaneHandler::MinimumExtent);
    EXPECT_TRUE(std::isfinite(window->positionInPlane().x));
    input.release(tool, from + QPoint(700, 25));
    commands.undo();
    EXPECT_EQ(window->positionInPlane(), start);
    const OrientedRect2d back = window->rectInPlane();
    EXPECT_EQ(back.localBox().max.x - back.localBox().min.x, width);
    service.setHandler(nullptr, 1);
}

// Escape through the select tool in the move and scale modes while an in-plane tool drags a
// window: the window gets its start back, nothing is recorded, and the door selected next is
// not touched by the move and release that follow.
TEST_F(BuildingGizmoTest, EscapeThroughTheSelectToolRestoresTheWindowAndRecordsNothing)
{
    WallAttachment* window = addOpening(false);
    WallAttachment* door = addOpening(true);
    Wall3dAttachement* windowObject = objectOf(window);
    Wall3dAttachement* doorObject = objectOf(door);
    ASSERT_NE(windowObject, nullptr);
    ASSERT_NE(doorObject, nullptr);
    struct Case
    {
        const char* name;
        OperateRouting::Mode mode;
        int part; // move: 0 the horizontal arrow, 1 the vertical; scale: the handle
        QPoint step;
    };
    const Case cases[] = {{"horizontal arrow", OperateRouting::Move, 0, {40, 0}},
                          {"vertical arrow", OperateRouting::Move, 1, {0, -40}},
                          {"top handle", OperateRouting::Scale, 0, {0, -30}},
                          {"side handle", OperateRouting::Scale, 1, {40, 0}}};
    auto rect = [](WallAttachment* opening) {
        const OrientedRect2d r = opening->rectInPlane();
        return std::make_pair(r.localBox().min, r.localBox().max);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OperateRouting routing(service, c.mode);
        routing.choose(windowObject);
        const bool moving = c.mode == OperateRouting::Move;
        IView3DEventHandler* tool = service.handler(1);
        ASSERT_EQ(tool, moving ? static_cast<IView3DEventHandler*>(&routing.moveInPlane) : &routing.resizeInPlane);
        NativeMeshObject* part = !moving        ? routing.resizeInPlane.handle(c.part)
                                 : c.part == 0 ? routing.moveInPlane.horizontalArrow()
                                               : routing.moveInPlane.verticalArrow();

        const Vector2 startPosition = window->positionInPlane();
        const auto startRect = rect(window);
        const QPoint from = input.pixelOf(part->worldBounds().getCenter());
        ASSERT_TRUE(input.press(*tool, from));
        input.moveTo(*tool, from + c.step);
        ASSERT_TRUE(window->positionInPlane() != startPosition || rect(window) != startRect);

        routing.pressEscape();
        EXPECT_EQ(routing.editor.selected(), nullptr);
        EXPECT_EQ(service.handler(1), nullptr);
        EXPECT_EQ(window->positionInPlane(), startPosition);
        EXPECT_EQ(rect(window), startRect);
        EXPECT_FALSE(routing.moveInPlane.isDragging());
        EXPECT_FALSE(routing.resizeInPlane.isDragging());
        EXPECT_EQ(commands.undoCount(), 0);

        const Vector2 doorPosition = door->positionInPlane();
        const auto doorRect = rect(door);
        routing.choose(doorObject);
        ASSERT_EQ(service.handler(1), tool);
        routing.moveAndRelease(from.x() + 2 * c.step.x(), from.y() + 2 * c.step.y());
        EXPECT_EQ(door->positionInPlane(), doorPosition);
        EXPECT_EQ(rect(door), doorRect);
        EXPECT_EQ(window->positionInPlane(), startPosition);
        EXPECT_EQ(commands.undoCount(), 0);
    }
}

TEST_F(BuildingGizmoTest, TheZArrowLiftsACeilingBoxAndNothingElse)
{
    auto* ceiling = new HomeCeiling;
    ceiling->createShape(0);
    ceiling->setVector3Field("size", Ogre::Vector3(1, 0.5f, 0.2f), true);
    ceiling->setPosition3d(Ogre::Vector3(1, -1, 2));
    document->addEntity(ceiling);
    ObjectBase3d* built = nullptr;
    for (ObjectBase3d* object : scene3d->objects()) {
        if (object->entity() == ceiling)
            built = object;
    }
    ASSERT_NE(built, nullptr);
    Move3DViewHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(built, ceiling);

    Ogre::SceneNode* node = tool.arrow(2)->sceneNode();
    const Ogre::Vector3 axis = node->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
    const QPoint from = input.pixelOf(node->_getDerivedPosition() + axis * node->_getDerivedScale().x * 0.3f);
    // A press and release in place records nothing.
    ASSERT_TRUE(input.press(tool, from));
    input.release(tool, from);
    EXPECT_EQ(commands.undoCount(), 0);

    ASSERT_TRUE(input.press(tool, from));
    input.moveTo(tool, from + QPoint(25, -40));
    EXPECT_TRUE(input.release(tool, from + QPoint(25, -40)));
    const Ogre::Vector3 lifted = ceiling->position3d();
    EXPECT_GT(lifted.z, 2.05f);
    EXPECT_EQ(lifted.x, 1);
    EXPECT_EQ(lifted.y, -1);
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(ceiling->position3d(), Ogre::Vector3(1, -1, 2));
    commands.redo();
    EXPECT_EQ(ceiling->position3d(), lifted);
    service.setHandler(nullptr, 1);
}

const Ogre::ColourValue GizmoBlue(0, 0.6f, 1);

TEST_F(BuildingGizmoTest, InPlaneGizmosOnARealWindowPictures)
{
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    lookFrom(Ogre::Vector3(1.8f, -5, 1.5f), Ogre::Vector3(0, 1, 0));
    Wall3dAttachement* built = objectOf(addOpening(false));
    ASSERT_NE(built, nullptr);
    {
        MoveInPlaneHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(built);
        Ogre::Image shot = grabFrame();
        EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_move_on_window.png"));
        for (NativeMeshObject* arrow : {tool.horizontalArrow(), tool.verticalArrow()})
            EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen(arrow->worldBounds().getCenter()), GizmoBlue));
        service.setHandler(nullptr, 1);
    }
    ResizeInPlaneHandler tool;
    service.setHandler(&tool, 1);
    tool.setTarget(built);
    Ogre::Image shot = grabFrame();
    EXPECT_TRUE(savePicture(shot, HOMEDESIGN_ARTEFACT_DIR "/gizmo_resize_on_window.png"));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(colourNear(shot, ViewGlobals::worldToScreen(tool.handle(k)->worldBounds().getCenter()), GizmoBlue))
            << k;
    service.setHandler(nullptr, 1);
}

} // namespace
