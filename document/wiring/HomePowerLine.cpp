/*
 * Puts a new line in layer 4 and registers its ampere limit beside the common entity fields.
 */
#include "document/wiring/HomePowerLine.h"

HomePowerLine::HomePowerLine()
{
    setLayerId(4);
}

void HomePowerLine::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addFloatField("ampereLimit", &HomePowerLine::m_ampereLimit);
}
