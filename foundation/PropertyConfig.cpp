#include "foundation/PropertyConfig.h"

void ClassPropertyConfig::declareFields(ClassDefinitionBase& definition)
{
    definition.addStringField("className", &ClassPropertyConfig::configuredClassName);
    definition.addStringField("title", &ClassPropertyConfig::title);
}

void PropertyConfig::declareFields(ClassDefinitionBase& definition)
{
    // The caption comes first in the element although the name is the first member.
    definition.addStringField("title", &PropertyConfig::title);
    definition.addStringField("name", &PropertyConfig::name);
    definition.addBoolField("visible", &PropertyConfig::visible);
}
