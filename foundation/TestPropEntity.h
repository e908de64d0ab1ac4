#pragma once

#include "foundation/EntityBase.h"

// A reflected class with one bool field, so a generic property editor can be built and
// bound for it; the application itself never creates one.
class TestPropEntity : public EntityBase {
    REFLECTED_CLASS(TestPropEntity, 9)

    static void declareFields(ClassDefinitionBase& definition)
    {
        definition.addBoolField("isOk", &TestPropEntity::isOk);
    }

    bool isOk = false;
};
