/*
 * Checks that a command built from an entity and a field name brings back the value the field had
 * at construction, and that redo brings back the value undo replaced. A table supplies the change
 * and the checks for each field as functions, so one loop covers all the kept types in it. Further
 * tests take a type whose value is not kept and an entity destroyed before undo. The order is
 * fixed: fill the entity, build the command, then change the field.
 */
#include "ReflectionSamples.h"

#include "foundation/PropertyModifyCommand.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// `change` writes the member directly, without telling the command. The checks compare exactly,
// which works for floats because they use the same literal that was assigned.
struct FieldCase
{
    const char* name;
    std::function<void(SampleEntity&)> change;
    std::function<bool(const SampleEntity&)> isOriginal;
    std::function<bool(const SampleEntity&)> isChanged;
};

// The isOriginal checks repeat the values of fillOriginalValues(), so the two must be edited
// together, and each changed value must differ from its original.
const FieldCase kKeptFields[] = {
    {"count", [](SampleEntity& e) { e.count = 7; }, [](const SampleEntity& e) { return e.count == 3; },
     [](const SampleEntity& e) { return e.count == 7; }},
    {"label", [](SampleEntity& e) { e.label = "客厅"; }, [](const SampleEntity& e) { return e.label == "wall"; },
     [](const SampleEntity& e) { return e.label == "客厅"; }},
    {"ratio", [](SampleEntity& e) { e.ratio = 0.24f; }, [](const SampleEntity& e) { return e.ratio == 0.12f; },
     [](const SampleEntity& e) { return e.ratio == 0.24f; }},
    {"point", [](SampleEntity& e) { e.point = Vector2(5, 6); },
     [](const SampleEntity& e) { return e.point == Vector2(1, 2); },
     [](const SampleEntity& e) { return e.point == Vector2(5, 6); }},
    {"flag", [](SampleEntity& e) { e.flag = false; }, [](const SampleEntity& e) { return e.flag; },
     [](const SampleEntity& e) { return !e.flag; }},
    {"colour", [](SampleEntity& e) { e.colour = QColor(0, 153, 255); },
     [](const SampleEntity& e) { return e.colour == QColor(241, 241, 241); },
     [](const SampleEntity& e) { return e.colour == QColor(0, 153, 255); }},
    {"position", [](SampleEntity& e) { e.position = Ogre::Vector3(4, 5, 6); },
     [](const SampleEntity& e) { return e.position == Ogre::Vector3(1, 2, 3); },
     [](const SampleEntity& e) { return e.position == Ogre::Vector3(4, 5, 6); }},
};

// Values differ from the defaults, such as count 3 instead of 0 and flag true instead of false, so
// that a field merely reset does not pass as restored.
void fillOriginalValues(SampleEntity& entity)
{
    entity.count = 3;
    entity.label = "wall";
    entity.ratio = 0.12f;
    entity.point = Vector2(1, 2);
    entity.flag = true;
    entity.colour = QColor(241, 241, 241);
    entity.position = Ogre::Vector3(1, 2, 3);
    entity.precise = 1.5;
}

TEST(PropertyModifyCommand, UndoRestoresAndRedoReappliesEveryKeptType)
{
    for (const FieldCase& field : kKeptFields) {
        SCOPED_TRACE(field.name);
        SampleEntity entity;
        fillOriginalValues(entity);
        std::vector<std::string> announced;
        // Connected before the command is built, so the exact count below also shows that neither
        // building it nor the direct write announces anything.
        entity.fieldChanged.connect([&](EntityBase::Field* changed, EntityBase* object) {
            EXPECT_EQ(object, &entity);
            announced.push_back(changed->name);
        });
        PropertyModifyCommand command(&entity, field.name);
        field.change(entity);

        command.undo();
        EXPECT_TRUE(field.isOriginal(entity));
        command.redo();
        EXPECT_TRUE(field.isChanged(entity));
        command.undo();
        EXPECT_TRUE(field.isOriginal(entity));
        // One announcement each for undo, redo and the second undo.
        EXPECT_EQ(announced, std::vector<std::string>(3, field.name));
        // Neighbouring members stay as they were.
        EXPECT_TRUE(entity.behindFlag[0] && entity.behindFlag[1] && entity.behindFlag[2]);
        EXPECT_EQ(entity.precise, 1.5);
    }
}

// For the double field, undo leaves 2.5 in place but still emits fieldChanged once.
TEST(PropertyModifyCommand, UnkeptTypeOnlyAnnounces)
{
    SampleEntity entity;
    PropertyModifyCommand command(&entity, "precise");
    entity.precise = 2.5;
    int announced = 0;
    entity.fieldChanged.connect([&](EntityBase::Field*, EntityBase*) { ++announced; });
    command.undo();
    EXPECT_EQ(entity.precise, 2.5);
    EXPECT_EQ(announced, 1);
}

TEST(PropertyModifyCommand, DestroyedEntityIsLeftAlone)
{
    auto* entity = new SampleEntity;
    PropertyModifyCommand command(entity, "label");
    // The command outlives its entity here, so undo() and redo() must notice that it is gone and
    // do nothing.
    entity->destroy();
    command.undo();
    command.redo();
    EXPECT_EQ(command.entity(), nullptr);
}

} // namespace
