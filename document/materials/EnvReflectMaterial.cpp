/*
 * Turns the two program-wide cube signals, which carry only a guid, into signals of this one
 * material, by passing on those whose guid equals its refCube.
 */
#include "document/materials/EnvReflectMaterial.h"

#include "document/environment/EnvCubeSignals.h"

EnvReflectMaterial::EnvReflectMaterial()
{
    // The global signals outlive every material, so the guards need no sender.
    m_globalConnections.connectFunction(envCubeUpdated(), [this](QString guid) { onCubeUpdated(guid); });
    m_globalConnections.connectFunction(envCubeChanged(), [this](QString guid) { onCubeChanged(guid); });
}

EnvReflectMaterial::~EnvReflectMaterial() = default;

void EnvReflectMaterial::declareFields(ClassDefinitionBase& definition)
{
    definition.addStringField("refCube", &EnvReflectMaterial::m_refCube);
    definition.addColorField("reflectColor", &EnvReflectMaterial::m_reflectColor);
}

void EnvReflectMaterial::setRefCube(const QString& guid)
{
    // Stored before the signal goes out, so listeners read the new guid; the signal is emitted
    // even when the guid is the same.
    m_refCube = guid;
    fieldChanged.emit(classDefinition()->findField("refCube"), this);
}

void EnvReflectMaterial::onCubeUpdated(QString guid)
{
    if (guid == m_refCube)
        cubeMapUpdated.emit(this);
}

void EnvReflectMaterial::onCubeChanged(QString guid)
{
    if (guid == m_refCube)
        cubeChanged.emit(this);
}
