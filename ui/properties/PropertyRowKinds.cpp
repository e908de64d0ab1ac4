/*
 * Chooses the editor row for a reflected field in three steps: the hiding attribute first, then an
 * explicitly named row kind, then the field's type. The new row has no parent yet, so the caller
 * takes charge of it.
 */
#include "ui/properties/PropertyRowKinds.h"

#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QColorPropertyRow.h"
#include "ui/properties/QFloatPropertyRow.h"
#include "ui/properties/QSliderPropertyRow.h"
#include "ui/properties/QStringPropertyRow.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "ui/properties/QVectorPropertyRows.h"

#include <cstring>

QPropertyRowBase* createPropertyRow(const ClassDefinitionBase::Field& field)
{
    const char* visible = field.attribute("p_visible");
    // Exactly "0" hides the field; a missing attribute or another text leaves it shown.
    if (visible && std::strcmp(visible, "0") == 0)
        return nullptr;
    if (const char* kind = field.attribute("p_implement")) {
        if (std::strcmp(kind, "TextureRow") == 0)
            return new QTexturePropertyRow;
        if (std::strcmp(kind, "SliderRow") == 0)
            return new QSliderPropertyRow;
        // An unknown kind does not fall back to the type: a float field naming one gets no number
        // box.
        return nullptr;
    }
    switch (field.type) {
    case FieldString:
        return new QStringPropertyRow;
    case FieldFloat:
        return new QFloatPropertyRow;
    case FieldVector2:
        return new QVector2PropertyRow;
    case FieldBool:
        return new QBoolPropertyRow;
    case FieldColor:
        return new QColorPropertyRow;
    case FieldVector3:
        return new QV3PropertyRow;
    default:
        return nullptr;
    }
}
