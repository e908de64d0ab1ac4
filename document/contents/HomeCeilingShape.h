#pragma once

#include "foundation/EntityBase.h"

class HomeCeiling;

// The cross-section of a ceiling element. Only the rectangle exists.
class HomeCeilingShapeBase : public EntityBase {
public:
    // The ceiling that made the shape; shapes read from a file have none.
    HomeCeiling* ceiling = nullptr;
};

// A rectangle filling the ceiling's box. No fields: its element has no attributes.
class HomeCeilingRectangleShape : public HomeCeilingShapeBase {
    REFLECTED_CLASS(HomeCeilingRectangleShape, 18)

    static void declareFields(ClassDefinitionBase&) {}
};
