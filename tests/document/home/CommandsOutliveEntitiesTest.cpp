#include "document/DocumentFixture.h"
#include "document/WallTestSupport.h"

#include "document/contents/CustomModelCommand.h"
#include "document/contents/HomeObject.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/walls/WallModifyCommand.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/EntityZOffsetCommand.h"

#include <functional>

// The edit commands may outlive their entity whatever order the commands are deleted in: an
// entity removed by a later command ends when that command goes, and that command may go
// first (here from a second stack, as the profile editor keeps one). Undo and redo then do
// nothing; under the address sanitizer any touch of the freed entity fails the test.

namespace {

class CommandsOutliveEntitiesTest : public DocumentFixture {
protected:
    // Removes the entity through a command of another stack, then unwinds that stack,
    // which ends the entity.
    static void removeByALaterCommand(HomeEntityBase* entity)
    {
        ICommandManager later;
        entity->setAlive(false);
        later.push(new CreateEntityCommand(entity, true));
        later.clear();
    }
};

} // namespace

TEST_F(CommandsOutliveEntitiesTest, UndoAndRedoAfterTheEntityEndedDoNothing)
{
    struct Case {
        const char* name;
        // Makes the edit on the object or the wall and records it; returns the edited entity.
        std::function<HomeEntityBase*(HomeObject*, HomeWall*)> edit;
    };
    const Case cases[] = {
        {"transform",
         [](HomeObject* object, HomeWall*) {
             auto* command = new EntityTransformCommand(object, object, object);
             object->setPosition(Vector2(3, 3));
             ICommandManager::service()->push(command);
             return object;
         }},
        {"z offset",
         [](HomeObject* object, HomeWall*) {
             auto* command = new EntityZOffsetCommand(object);
             object->setZOffset(2);
             ICommandManager::service()->push(command);
             return object;
         }},
        {"custom model",
         [](HomeObject* object, HomeWall*) {
             ICommandManager::service()->push(new CustomModelCommand(object));
             const std::vector<RenderMaterial*> materials{newSlotMaterial("leather")};
             object->setCustomModel(QStringLiteral("embed/none.xml"), &materials);
             return object;
         }},
        {"wall ends",
         [](HomeObject*, HomeWall* wall) {
             auto* command = new WallModifyCommand(wall, WallModifyCommand::WholeWall);
             wall->setPosition1({0, 1}, true);
             wall->setPosition2({4, 1});
             wall->updateLinkedWalls();
             ICommandManager::service()->push(command);
             return wall;
         }},
    };
    testing::internal::CaptureStderr(); // the made-up custom model is reported missing
    for (const Case& c : cases) {
        newDesign();
        auto* object = new HomeObject;
        object->addMaterial(newSlotMaterial("wood"));
        doc()->addEntity(object);
        WallSet walls;
        HomeWall* wall = walls.add({0, 0}, {4, 0});
        HomeWall* joined = walls.add({4, 0}, {4, 3});
        HomeWall::linkWalls(wall, 1, joined, 0);
        doc()->addEntity(wall);
        doc()->addEntity(joined);

        WeakRef<HomeEntityBase> edited(c.edit(object, wall));
        const Vector2 joinedEnd = joined->position1();
        removeByALaterCommand(edited.get());
        ASSERT_FALSE(edited) << c.name;

        commands.undo();
        commands.redo();
        commands.undo();
        EXPECT_EQ(commands.undoCount(), 0) << c.name;
        expectNear(joined->position1(), joinedEnd);
        commands.clear();
    }
    testing::internal::GetCapturedStderr();
}

// The custom-model command owns the materials the object let go of, also once the object has
// ended; the object's own materials ended with it and are not ended twice.
TEST_F(CommandsOutliveEntitiesTest, CustomModelCommandEndsOnlyItsOwnMaterialsAfterTheObject)
{
    auto* object = new HomeObject;
    RenderMaterial* replaced = newSlotMaterial("wood");
    object->addMaterial(replaced);
    doc()->addEntity(object);
    commands.push(new CustomModelCommand(object));
    RenderMaterial* current = newSlotMaterial("leather");
    const std::vector<RenderMaterial*> materials{current};
    testing::internal::CaptureStderr();
    object->setCustomModel(QStringLiteral("embed/none.xml"), &materials);
    testing::internal::GetCapturedStderr();
    WeakRef<RenderMaterial> replacedRef(replaced);
    WeakRef<RenderMaterial> currentRef(current);

    removeByALaterCommand(object);
    EXPECT_FALSE(currentRef);
    EXPECT_TRUE(replacedRef) << "the command's, until the command ends";
    commands.clear();
    EXPECT_FALSE(replacedRef);
}
