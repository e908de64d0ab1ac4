/*
 * Registers the lighting fields under their names and announces a load as one change.
 */
#include "document/environment/HomeEnv.h"

HomeEnv::HomeEnv() = default;

void HomeEnv::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addColorField("directLightColor", &HomeEnv::m_directLightColor);
    d.addVector3Field("directLightDir", &HomeEnv::m_directLightDir);
    d.addColorField("envLightColor", &HomeEnv::m_envLightColor);
    d.addFloatField("directLightBrightness", &HomeEnv::m_directLightBrightness);
}

void HomeEnv::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    // Emitted last, so that listeners reading the getters find the loaded values.
    fieldChanged.emit(nullptr, this);
}
