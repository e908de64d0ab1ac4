/*
 * Declares the sample entity's members as named reflected fields, counts what its reference
 * reports, and prints saved elements as text that tests can compare.
 */
#include "ReflectionSamples.h"

#include <iterator>
#include <rapidxml_print.hpp>

SampleEntity::SampleEntity()
{
    markGeometryField("point");
    // The connection goes into the group handed in, not into one of the entity's own, so its
    // lifetime is managed on the reference's side.
    target.onChange = [this](SignalSaferGroup& connections, HomeEntityBase* newTarget) {
        ++targetChanges;
        connections.connect(newTarget->geometryChanged, this, &SampleEntity::onTargetGeometryChanged, newTarget);
    };
}

void SampleEntity::declareFields(ClassDefinitionBase& definition)
{
    // The base class's fields come first; the names below are the ones tests pass to pick a field.
    HomeEntityBase::declareFields(definition);
    definition.addIntField("count", &SampleEntity::count);
    definition.addStringField("label", &SampleEntity::label);
    definition.addFloatField("ratio", &SampleEntity::ratio);
    definition.addVector2Field("point", &SampleEntity::point);
    definition.addBoolField("flag", &SampleEntity::flag);
    definition.addDoubleField("precise", &SampleEntity::precise);
    definition.addUIntField("mask", &SampleEntity::mask);
    definition.addColorField("colour", &SampleEntity::colour);
    definition.addVector3Field("position", &SampleEntity::position);
    definition.addQuaternionField("orientation", &SampleEntity::orientation);
    definition.addEntityRefField("target", &SampleEntity::target);
}

void registerReflectionSamples()
{
    SampleEntity::staticClassDefinition();
}

std::string printElement(rapidxml::xml_node<>* element)
{
    std::string text;
    rapidxml::print(std::back_inserter(text), *element, rapidxml::print_no_indenting);
    return text;
}

std::string saveToText(EntityBase* object)
{
    rapidxml::xml_document<> doc;
    // Nodes allocated from a rapidxml document die with it, so the text is made while `doc` is
    // alive.
    return printElement(object->saveXml(doc));
}
