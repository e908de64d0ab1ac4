#pragma once

#include "foundation/ClassDefinition.h"

class QPropertyRowBase;

// The row that edits the field, by its "p_implement" attribute ("TextureRow", "SliderRow")
// or else by its type; null for a field that gets no row: one hidden by "p_visible" "0", one
// naming another row kind, one of a type without a row (int, double, unsigned, quaternion,
// entity reference). The row has no field set yet.
QPropertyRowBase* createPropertyRow(const ClassDefinitionBase::Field& field);
