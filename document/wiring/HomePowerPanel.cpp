/*
 * Puts a new panel in layer 1 and changes its type through the named field, not by direct
 * assignment.
 */
#include "document/wiring/HomePowerPanel.h"

HomePowerPanel::HomePowerPanel()
{
    setLayerId(1);
}

void HomePowerPanel::declareFields(ClassDefinitionBase& d)
{
    HomeAtWallObject::declareFields(d);
    d.addIntField("type", &HomePowerPanel::m_type);
}

void HomePowerPanel::setType(int type)
{
    setScalarField("type", type);
}
