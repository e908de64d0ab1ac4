/*
 * Checks the reflection layer: looking up classes by name, listing and reading fields, field
 * attributes, copying between objects, and the XML form. Most tests go from a ClassDefinitionBase
 * to its fields and compare the result with direct access to the object's members. The definitions
 * are static and shared by the whole process, so attributes set in one test are still there in the
 * next. Objects made through create() or createFromXml() are given back with destroy().
 */
#include "ReflectionSamples.h"

#include "foundation/FieldText.h"
#include "foundation/HelpPage.h"
#include "foundation/PropertyConfig.h"
#include "foundation/TestPropEntity.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassDefinition, RegisteredClassesAreFoundAndCreatedByName)
{
    struct Case {
        const char* name;
        int typeId;
    };
    for (const Case& c : {Case{"ClassPropertyConfig", 30}, Case{"PropertyConfig", 31}, Case{"TestPropEntity", 9},
                          Case{"HelpPage", 34}, Case{"SampleEntity", 1}}) {
        ClassDefinitionBase* definition = ClassDefinitionBase::findClass(c.name);
        // Stops the test here, as the following lines dereference the pointer.
        ASSERT_NE(definition, nullptr) << c.name;
        EXPECT_STREQ(definition->name(), c.name);
        EntityBase* object = definition->create();
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_STREQ(object->className(), c.name);
        EXPECT_EQ(object->typeId(), c.typeId);
        // The object must lead back to the very definition that made it, not to an equal one.
        EXPECT_EQ(object->classDefinition(), definition);
        EXPECT_EQ(object->queryInterface(0), nullptr);
        object->destroy();
    }
    // Class names are case-sensitive.
    EXPECT_EQ(ClassDefinitionBase::findClass("sampleentity"), nullptr);
    EXPECT_EQ(ClassDefinitionBase::findClass(""), nullptr);

    std::vector<ClassDefinitionBase*> listed;
    ClassDefinitionBase::listClasses(listed);
    // Compares addresses, so the list has to hold the static definition itself.
    EXPECT_NE(std::find(listed.begin(), listed.end(), &HelpPage::staticClassDefinition()), listed.end());
}

// The first three fields come before those of SampleEntity. From "count" on, the type codes run
// from 0 to 10, once each, so a field that is added, moved or retyped shows up in one of the two
// lists.
TEST(ClassDefinition, HomeEntityFieldsComeFirstInDeclarationOrder)
{
    const ClassDefinitionBase& definition = SampleEntity::staticClassDefinition();
    std::vector<std::string> names;
    std::vector<int> types;
    for (const auto& field : definition.fields()) {
        names.push_back(field.name);
        types.push_back(field.type);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"saveId", "zOffset", "layerId", "count", "label", "ratio", "point",
                                               "flag", "precise", "mask", "colour", "position", "orientation",
                                               "target"}));
    EXPECT_EQ(types, (std::vector<int>{0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The address comparison also shows that fields() returns the stored list and not a copy.
    EXPECT_EQ(definition.findField("saveId"), &definition.fields()[0]);
    EXPECT_EQ(definition.findField("Count"), nullptr);
    // A name that is not in the field list above yields null.
    EXPECT_EQ(definition.findField("behindFlag"), nullptr);
}

// Values set through the entity are read through the field, and the other way round for "ratio".
// 0.5 and 2.5 are exact in binary, so the comparisons need no tolerance.
TEST(ClassDefinition, FieldAddressesAreTheMembers)
{
    SampleEntity entity;
    const ClassDefinitionBase& definition = *entity.classDefinition();
    entity.assignSaveId(9);
    entity.setZOffset(0.5f);
    EXPECT_EQ(definition.findField("saveId")->value<int>(&entity), 9);
    EXPECT_EQ(definition.findField("zOffset")->value<float>(&entity), 0.5f);
    EXPECT_EQ(definition.findField("colour")->valueAddress(&entity), static_cast<void*>(&entity.colour));
    EXPECT_EQ(&definition.findField("target")->value<EntityRef>(&entity), &entity.target);
    fieldFromText(*definition.findField("ratio"), &entity, "2.5", 3);
    EXPECT_EQ(entity.ratio, 2.5f);
    // Floats are written with twelve decimals.
    EXPECT_EQ(fieldToText(*definition.findField("ratio"), &entity), "2.500000000000");
}

TEST(ClassDefinition, FieldAttributes)
{
    ClassDefinitionBase::Field& field = *PropertyConfig::staticClassDefinition().findField("title");
    // Holds only as long as nothing earlier in the process has set "p_unit" on this shared field.
    EXPECT_EQ(field.attribute("p_unit"), nullptr);
    field.setAttribute("p_unit", "m");
    // Setting a key again replaces its value.
    field.setAttribute("p_unit", "cm");
    EXPECT_STREQ(field.attribute("p_unit"), "cm");
}

// Attributes of one class copied onto a class that declares the same fields: keys the source
// has overwrite, keys only the destination has stay.
TEST(ClassDefinition, CopyFieldAttributesOverwritesOnlyWhatTheSourceHas)
{
    ClassDefinitionBase& source = HelpPage::staticClassDefinition();
    ClassDefinitionBase& destination = ClassPropertyConfig::staticClassDefinition();
    source.findField("title")->setAttribute("p_title", "Caption");
    destination.findField("title")->setAttribute("p_title", "old");
    // The source is given no "p_visible" here, so this value shows whether the copy leaves other
    // keys alone.
    destination.findField("title")->setAttribute("p_visible", "0");
    // Takes class names, source first, and pairs the two "title" fields.
    ClassDefinitionBase::copyFieldAttributes("HelpPage", "ClassPropertyConfig");
    EXPECT_STREQ(destination.findField("title")->attribute("p_title"), "Caption");
    EXPECT_STREQ(destination.findField("title")->attribute("p_visible"), "0");
    // No expectation follows; the point is that an unknown class name lets the call return
    // normally.
    ClassDefinitionBase::copyFieldAttributes("NoSuchClass", "ClassPropertyConfig"); // ignored
}

// Sets fields of every type code on the source and compares the saved text of both objects after
// the copy. "Silently" refers to the fieldChanged signal, which must not fire, while the reference
// field still reports its change.
TEST(ClassDefinition, CopyFieldsCopiesEveryValueSilently)
{
    // Declared first so that it is destroyed last, after both objects that refer to it.
    SampleEntity target;
    SampleEntity source;
    source.assignSaveId(4);
    source.count = 3;
    source.label = "copy";
    source.ratio = 1.25f;
    source.point = Vector2(1, 2);
    source.flag = true;
    source.precise = 0.1;
    source.mask = 9;
    source.colour = QColor(1, 2, 3);
    source.position = Ogre::Vector3(4, 5, 6);
    source.orientation = Ogre::Quaternion(0, 0, 1, 0);
    source.target.set(&target);

    SampleEntity destination;
    // A marker value: the copy transfers the referenced object but must leave the destination's
    // savedId alone.
    destination.target.savedId = 77;
    int changes = 0;
    destination.fieldChanged.connect([&](ClassDefinitionBase::Field*, EntityBase*) { ++changes; });
    destination.classDefinition()->copyFields(&source, &destination);

    EXPECT_EQ(saveToText(&destination), saveToText(&source));
    EXPECT_EQ(destination.target.get(), &target);
    // Copying must not take the reference away from the source.
    EXPECT_EQ(source.target.get(), &target);
    EXPECT_EQ(destination.target.savedId, 77);
    EXPECT_EQ(destination.targetChanges, 1); // the destination's own callback ran
    EXPECT_EQ(changes, 0);
}

// The name is assigned before the title, yet the title comes first in the text, so the order does
// not follow the assignments. The flag is written as "1".
TEST(PropertyConfig, WritesTitleFirstAndReadsBack)
{
    EntityBase* config = ClassDefinitionBase::findClass("PropertyConfig")->create();
    auto* property = static_cast<PropertyConfig*>(config);
    property->name = "thickness";
    property->title = "Thickness";
    property->visible = true;
    EXPECT_EQ(saveToText(config), R"(<PropertyConfig title="Thickness" name="thickness" visible="1"/>)");
    config->destroy();

    ClassPropertyConfig classConfig;
    classConfig.configuredClassName = "HomeWall";
    classConfig.title = "Wall";
    // The document owns the memory of the nodes that saveXml returns, so it has to outlive the
    // reading.
    rapidxml::xml_document<> doc;
    EntityBase* copy = EntityBase::createFromXml(classConfig.saveXml(doc));
    ASSERT_NE(copy, nullptr);
    // The cast is unchecked and relies on createFromXml choosing the class that was saved.
    auto* readBack = static_cast<ClassPropertyConfig*>(copy);
    EXPECT_EQ(readBack->configuredClassName, "HomeWall");
    EXPECT_EQ(readBack->title, "Wall");
    EXPECT_TRUE(readBack->properties.empty());
    // readBack points to the same object, so one destroy() is enough.
    copy->destroy();
}

} // namespace
