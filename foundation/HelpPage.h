#pragma once

#include "foundation/EntityBase.h"

#include <QString>

// One entry of the help page index: a page's file name (without folder) and its title.
class HelpPage : public EntityBase {
    REFLECTED_CLASS(HelpPage, 34)

    static void declareFields(ClassDefinitionBase& definition)
    {
        definition.addStringField("fileName", &HelpPage::fileName);
        definition.addStringField("title", &HelpPage::title);
    }

    QString fileName;
    QString title;
};
