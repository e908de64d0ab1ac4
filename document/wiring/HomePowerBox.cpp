/*
 * Puts a new box in layer 1 and adds its ampere limit to the wall item's fields.
 */
#include "document/wiring/HomePowerBox.h"

HomePowerBox::HomePowerBox()
{
    setLayerId(1);
}

void HomePowerBox::declareFields(ClassDefinitionBase& d)
{
    HomeAtWallObject::declareFields(d);
    d.addFloatField("ampereLimit", &HomePowerBox::m_ampereLimit);
}
