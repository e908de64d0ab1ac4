/*
 * Asks each reflected class for its static definition and drops the result; the calls are made for
 * their effect alone.
 */
#include "foundation/FoundationClasses.h"

#include "foundation/HelpPage.h"
#include "foundation/PropertyConfig.h"
#include "foundation/RequestResult.h"
#include "foundation/TestPropEntity.h"

void registerFoundationClasses()
{
    ClassPropertyConfig::staticClassDefinition();
    PropertyConfig::staticClassDefinition();
    TestPropEntity::staticClassDefinition();
    HelpPage::staticClassDefinition();
    RequestResult::staticClassDefinition();
}
