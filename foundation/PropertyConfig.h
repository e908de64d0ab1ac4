#pragma once

#include "foundation/EntityBase.h"

#include <QString>
#include <vector>

class PropertyConfig;

// How a property panel would present a class: the class's name, a caption and its
// per-property records. A data record only; nothing in the program fills or reads it.
class ClassPropertyConfig : public EntityBase {
    REFLECTED_CLASS(ClassPropertyConfig, 30)

    static void declareFields(ClassDefinitionBase& definition);

    QString configuredClassName;
    QString title;
    // Not a declared field (neither saved nor read) and not owned.
    std::vector<PropertyConfig*> properties;
};

// One property's caption and visibility.
class PropertyConfig : public EntityBase {
    REFLECTED_CLASS(PropertyConfig, 31)

    static void declareFields(ClassDefinitionBase& definition);

    QString name;
    QString title;
    bool visible = false;
};
