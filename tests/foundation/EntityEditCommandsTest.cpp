#include "CommandSamples.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/EntityZOffsetCommand.h"
#include "foundation/MultipleCommand.h"
#include "foundation/PropertyWidgetRefresh.h"
#include "foundation/Resize3DCommand.h"
#include "foundation/ResizeInPlaneCommand.h"
#include "foundation/Move3DCommand.h"
#include "foundation/MoveInPlaneCommand.h"
#include "foundation/Rotate3DCommand.h"
#include "foundation/VectorFieldValues.h"

#include <OgreMatrix3.h>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using Changes = std::vector<std::string>;

// Counts the calls, so that a test can tell one refresh per undo or redo from none or several.
struct CountingRefresher : IPropertyWidgetRefresher
{
    void refreshPropertyWidget() override { ++refreshes; }
    int refreshes = 0;
};

struct EntityEditCommandsTest : ::testing::Test
{
    // The order matters: clearing the manager deletes its commands while the box still stands,
    // then the box goes, and only then are the live entities counted. The members' own destructors
    // run after this body, too late for that count.
    ~EntityEditCommandsTest() override
    {
        manager.clear();
        // The weak reference is empty when a test made no box here or has destroyed it itself, so
        // a box is not destroyed twice.
        if (box.get())
            box->destroy();
        // The registry outlives a test, while a refresher registered in it lives on that test's
        // stack; left registered, it would be a dangling pointer for the next test.
        ServiceRegistry::instance()->reset();
        EXPECT_EQ(HomeEntityBase::liveCount(), 0);
    }

    // The caller gets a plain pointer and the fixture does the cleaning up. Only the latest box is
    // remembered, so a test calls this once and makes further boxes itself.
    PlacedBox* makeBox()
    {
        auto* created = new PlacedBox;
        box.assign(created);
        return created;
    }

    ICommandManager manager;
    WeakRef<PlacedBox> box;
};

TEST_F(EntityEditCommandsTest, MoveIsUndoneAndRedoneRepeatedly)
{
    PlacedBox* entity = makeBox();
    entity->planPosition = Vector2(1, 1);
    // Built before the move, so it holds (1, 1). The null arguments leave size and rotation out of
    // the command.
    auto* command = new EntityTransformCommand(entity, nullptr, nullptr);
    entity->setPosition(Vector2(3, 2));
    // The move is already made when the command is pushed; the first undo therefore goes from (3,
    // 2) back to (1, 1).
    manager.push(command);

    manager.undo();
    EXPECT_EQ(entity->planPosition, Vector2(1, 1));
    manager.redo();
    EXPECT_EQ(entity->planPosition, Vector2(3, 2));
    manager.undo();
    EXPECT_EQ(entity->planPosition, Vector2(1, 1));
}

TEST_F(EntityEditCommandsTest, TransformRestoresPositionThenSizeThenRotationAndRefreshesPanel)
{
    CountingRefresher refresher;
    ServiceRegistry::instance()->registerService(&refresher, IPropertyWidgetRefresher::serviceId);
    PlacedBox* entity = makeBox();
    EntityTransformCommand command(entity, entity, entity);
    // The fields are written directly, not through the setters, so the list of changes checked
    // below holds only what the undo did.
    entity->planPosition = Vector2(2, 0);
    entity->planSize = Vector2(3, 4);
    entity->planRotation = 90;

    command.undo();
    EXPECT_EQ(entity->changes, (Changes{"position", "size", "rotation"}));
    EXPECT_EQ(entity->planPosition, Vector2(0, 0));
    EXPECT_EQ(entity->planSize, Vector2(1, 1));
    EXPECT_EQ(entity->planRotation, 0);
    EXPECT_EQ(refresher.refreshes, 1);
    command.redo();
    EXPECT_EQ(entity->planSize, Vector2(3, 4));
    EXPECT_EQ(entity->planRotation, 90);
    EXPECT_EQ(refresher.refreshes, 2);
}

TEST_F(EntityEditCommandsTest, RotationAloneTouchesNothingElse)
{
    PlacedBox* entity = makeBox();
    EntityTransformCommand command(nullptr, nullptr, entity);
    entity->planRotation = 45;
    command.undo(); // no property manager registered: nothing to refresh
    EXPECT_EQ(entity->changes, Changes{"rotation"});
    EXPECT_EQ(entity->planRotation, 0);
}

TEST_F(EntityEditCommandsTest, GroupOfZOffsetsRestoresEveryEntityAnnouncingEachOnce)
{
    PlacedBox* first = makeBox();
    // This box stands on the stack and ends with the test body, before the fixture's destructor
    // runs.
    PlacedBox second;
    // Set before the command is built, so undo has to return to 0.25 and not to the default 0.
    first->setZOffset(0.25f);
    std::vector<double> firstZ;
    std::vector<double> secondZ;
    first->zChanged.connect([&](double z) { firstZ.push_back(z); });
    second.zChanged.connect([&](double z) { secondZ.push_back(z); });

    auto* group = new MultipleCommand;
    group->add(new EntityZOffsetCommand(first));
    group->add(new EntityZOffsetCommand(&second));
    first->setZOffset(1);
    second.setZOffset(2);
    manager.push(group);
    // Drops the values announced by the edits themselves; what follows comes from undo and redo
    // alone.
    firstZ.clear();
    secondZ.clear();

    manager.undo();
    EXPECT_EQ(first->zOffset(), 0.25f);
    EXPECT_EQ(second.zOffset(), 0);
    EXPECT_EQ(firstZ, std::vector<double>{3.25}); // type level 3 plus the offset
    EXPECT_EQ(secondZ, std::vector<double>{3});
    manager.redo();
    EXPECT_EQ(first->zOffset(), 1);
    EXPECT_EQ(second.zOffset(), 2);
    // One value from the undo and one from the redo.
    EXPECT_EQ(firstZ.size(), 2u);
    // The group still refers to the box on the stack, so it has to go before that box does.
    manager.clear();
}

TEST_F(EntityEditCommandsTest, Resize3DSwapsPositionAndScaleAndFinishesTheResize)
{
    PlacedBox* entity = makeBox();
    // The command is given only the old position and scale. The new ones must be picked up when it
    // is undone, or redo would have nothing to go back to.
    Resize3DCommand command(entity, entity->position3d(), entity->scale3d());
    entity->setPositionAndScale(Ogre::Vector3(1, 2, 0), Ogre::Vector3(2, 2, 3));
    // Forgets the calls made by the edit, so that the order checked below is the undo's own.
    entity->changes.clear();

    command.undo();
    EXPECT_EQ(entity->position3, Ogre::Vector3::ZERO);
    EXPECT_EQ(entity->scale3, Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(entity->changes, (Changes{"position3d", "scale3d"}));
    EXPECT_EQ(entity->resizesFinished, 1);
    command.redo();
    EXPECT_EQ(entity->position3, Ogre::Vector3(1, 2, 0));
    EXPECT_EQ(entity->scale3, Ogre::Vector3(2, 2, 3));
    EXPECT_EQ(entity->resizesFinished, 2);
}

TEST_F(EntityEditCommandsTest, ResizeInPlaneSwapsPositionThenSize)
{
    PlacedBox* entity = makeBox();
    ResizeInPlaneCommand command(entity, entity->positionInPlane(), entity->rectInPlane().size());
    entity->setPositionInPlane(Vector2(1.5f, 0.9f));
    entity->setSizeInPlane(1.2f, 1.4f);
    entity->changes.clear();

    command.undo();
    EXPECT_EQ(entity->changes, (Changes{"positionInPlane", "sizeInPlane"}));
    EXPECT_EQ(entity->inPlanePosition, Vector2(0, 0));
    // The size the sample box had before the edit, read through rectInPlane() when the command was
    // built.
    EXPECT_EQ(entity->inPlaneSize, Vector2(0.8f, 2.0f));
    command.redo();
    EXPECT_EQ(entity->inPlanePosition, Vector2(1.5f, 0.9f));
    EXPECT_EQ(entity->inPlaneSize, Vector2(1.2f, 1.4f));
}

TEST_F(EntityEditCommandsTest, Rotate3DSwapsOrientation)
{
    PlacedBox* entity = makeBox();
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    // The target is passed twice: once as the object whose end is watched, once as the interface
    // that is turned. For a box both are the same object.
    Rotate3DCommand command(entity, entity, entity->orientation());
    entity->setOrientation(turned);

    command.undo();
    EXPECT_EQ(entity->orientation3, Ogre::Quaternion::IDENTITY);
    command.redo();
    EXPECT_EQ(entity->orientation3, turned);
}

TEST_F(EntityEditCommandsTest, Move3DSwapsPositionAndReportsTheMove)
{
    PlacedBox* entity = makeBox();
    Move3DCommand command(entity, entity->position3d());
    entity->setPosition3d(Ogre::Vector3(1, 2, 3));

    command.undo();
    EXPECT_EQ(entity->position3, Ogre::Vector3::ZERO);
    // Undo and redo each report a finished move, as a drag's end would, so the count goes to 1 and
    // then 2.
    EXPECT_EQ(entity->movesFinished, 1);
    command.redo();
    EXPECT_EQ(entity->position3, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(entity->movesFinished, 2);
}

TEST_F(EntityEditCommandsTest, MoveInPlaneSwapsOnlyThePosition)
{
    PlacedBox* entity = makeBox();
    MoveInPlaneCommand command(entity, entity->positionInPlane());
    entity->setPositionInPlane(Vector2(1.5f, 0.9f));
    entity->changes.clear();

    command.undo();
    EXPECT_EQ(entity->changes, (Changes{"positionInPlane"}));
    EXPECT_EQ(entity->inPlanePosition, Vector2(0, 0));
    command.redo();
    EXPECT_EQ(entity->inPlanePosition, Vector2(1.5f, 0.9f));
}

// The sun's direction is turned through a proxy that is no entity.
struct RotatableProxy : DestroySender, IRotatable3DEntity
{
    // A turn needs no position; these two only satisfy the interface.
    void setPosition3d(const Ogre::Vector3&) override {}
    Ogre::Vector3 position3d() override { return Ogre::Vector3::ZERO; }
    void setOrientation(const Ogre::Quaternion& value) override { orientation3 = value; }
    Ogre::Quaternion orientation() override { return orientation3; }
    Ogre::Quaternion orientation3 = Ogre::Quaternion::IDENTITY;
};

TEST_F(EntityEditCommandsTest, Rotate3DTurnsANonEntityTargetWhileItLives)
{
    auto* proxy = new RotatableProxy;
    const Ogre::Quaternion turned(Ogre::Degree(40), Ogre::Vector3::UNIT_Y);
    manager.push(new Rotate3DCommand(proxy, proxy, proxy->orientation()));
    proxy->setOrientation(turned);

    manager.undo();
    EXPECT_EQ(proxy->orientation3, Ogre::Quaternion::IDENTITY);
    manager.redo();
    EXPECT_EQ(proxy->orientation3, turned);
    // The command stays in the history after its target has ended. The two steps below must pass
    // without writing through the old pointer.
    proxy->destroy();
    manager.undo();
    manager.redo();
}

// An entity that keeps its turn as angles in degrees, as furniture does: a quaternion gives
// them back only to about a float's last bits.
class AngledBox : public EntityBase, public IRotatable3DEntity
{
    REFLECTED_CLASS(AngledBox, 9001)
    static void declareFields(ClassDefinitionBase& definition)
    {
        // Registered as a vector field, the angles can be captured and put back as they are,
        // without passing through a quaternion.
        definition.addVector3Field("rotate", &AngledBox::angles);
    }
    void setPosition3d(const Ogre::Vector3&) override {}
    Ogre::Vector3 position3d() override { return Ogre::Vector3::ZERO; }
    // The ZYX split gives yaw about Z, pitch about Y and roll about X, stored as z, y and x. A
    // quarter turn about Z thus becomes about (0, 0, 90), rounded by the trigonometry on the way.
    void setOrientation(const Ogre::Quaternion& q) override
    {
        Ogre::Matrix3 m;
        q.ToRotationMatrix(m);
        Ogre::Radian yaw, pitch, roll;
        m.ToEulerAnglesZYX(yaw, pitch, roll);
        angles = Ogre::Vector3(Ogre::Degree(roll).valueDegrees(), Ogre::Degree(pitch).valueDegrees(),
                               Ogre::Degree(yaw).valueDegrees());
    }
    Ogre::Quaternion orientation() override
    {
        Ogre::Matrix3 m;
        // Takes the angles in the order z, y, x to mirror setOrientation(); another order would
        // give a different turn as soon as two angles are not zero.
        m.FromEulerAnglesZYX(Ogre::Degree(angles.z), Ogre::Degree(angles.y), Ogre::Degree(angles.x));
        return Ogre::Quaternion(m);
    }
    Ogre::Vector3 angles = Ogre::Vector3::ZERO;
};

// What turns the environment's sun: a proxy that is no entity and names the entity it turns.
struct AngleProxy : DestroySender, IRotatable3DEntity
{
    explicit AngleProxy(AngledBox* turned) : turned(turned) {}
    void setPosition3d(const Ogre::Vector3&) override {}
    Ogre::Vector3 position3d() override { return Ogre::Vector3::ZERO; }
    void setOrientation(const Ogre::Quaternion& q) override { turned->setOrientation(q); }
    Ogre::Quaternion orientation() override { return turned->orientation(); }
    // Names the entity whose fields hold the turn, since the proxy has no angles of its own to
    // capture.
    EntityBase* turnedEntity() override { return turned; }
    // Not owned: the test destroys the proxy and the entity separately.
    AngledBox* turned;
};

// Stricter than ==, which takes 0 and -0 as equal; here a sign on a zero or a difference in the
// last bit counts. It compares three floats, so it relies on Ogre's Real being float.
bool sameBits(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::memcmp(a.ptr(), b.ptr(), sizeof(float) * 3) == 0;
}

// A turn is undone to the very angles it started from and redone to those it ended with, as
// the design's file holds them, whether the entity answers for its turn or a proxy does;
// through the quaternion alone they come back a few bits off.
TEST_F(EntityEditCommandsTest, Rotate3DGivesBackTheAnglesBitForBit)
{
    const struct {
        Ogre::Vector3 start;
        Ogre::Vector3 turned;
    } cases[] = {
        {Ogre::Vector3(0, 0, 33.3f), Ogre::Vector3(0, 0, -147.11f)},
        {Ogre::Vector3(0, 0, 0), Ogre::Vector3(-3.1653f, 0, 0)},
    };
    for (const auto& c : cases) {
        // Each case runs twice, on the entity itself and through the proxy, making four rounds.
        for (const bool throughProxy : {false, true}) {
            auto* entity = new AngledBox;
            auto* proxy = new AngleProxy(entity);
            DestroySender* target = throughProxy ? static_cast<DestroySender*>(proxy) : entity;
            IRotatable3DEntity* rotatable = throughProxy ? static_cast<IRotatable3DEntity*>(proxy) : entity;
            entity->angles = c.start;
            const Ogre::Quaternion before = rotatable->orientation();
            // Captured while the angles are still the starting ones; taken after the next line,
            // undo would bring back the turned angles instead.
            const VectorFieldValues fields = VectorFieldValues::of(Rotate3DCommand::turnedEntity(target, rotatable));
            entity->angles = c.turned;
            manager.push(new Rotate3DCommand(target, rotatable, before, fields));

            manager.undo();
            EXPECT_TRUE(sameBits(entity->angles, c.start)) << entity->angles << (throughProxy ? " through the proxy" : "");
            manager.redo();
            EXPECT_TRUE(sameBits(entity->angles, c.turned)) << entity->angles << (throughProxy ? " through the proxy" : "");
            // Deletes the command while its target lives, and gives the next round an empty
            // history.
            manager.clear();
            proxy->destroy();
            entity->destroy();
        }
    }
}

TEST_F(EntityEditCommandsTest, ThreeDimensionalCommandsOfADestroyedEntityDoNothing)
{
    PlacedBox* entity = makeBox();
    auto* group = new MultipleCommand;
    group->add(new Resize3DCommand(entity, Ogre::Vector3(1, 1, 1), Ogre::Vector3(2, 2, 2)));
    group->add(new ResizeInPlaneCommand(entity, Vector2(1, 1), Vector2(2, 2)));
    group->add(new Rotate3DCommand(entity, entity, Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z)));
    group->add(new Move3DCommand(entity, Ogre::Vector3(4, 5, 6)));
    group->add(new MoveInPlaneCommand(entity, Vector2(3, 3)));
    manager.push(group);
    // The group is already in the history, so its five commands now face a target that has gone.
    entity->destroy();

    manager.undo();
    manager.redo();
    // The group did nothing but still moved to the redo list and back, so the history keeps its
    // one step.
    EXPECT_EQ(manager.undoCount(), 1);
}

} // namespace
