#pragma once

#include "foundation/EntityBase.h"
#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"

#include <QColor>
#include <QString>

// The reflection part of a material: the surface mirrors the cube map captured by the
// reflection cube whose guid is "refCube".
class EnvReflectMaterial : public EntityBase {
public:
    EnvReflectMaterial();
    ~EnvReflectMaterial() override;

    REFLECTED_CLASS(EnvReflectMaterial, 28)
    static void declareFields(ClassDefinitionBase& definition);

    QString refCube() const { return m_refCube; }
    void setRefCube(const QString& guid);
    QColor reflectColor() const { return m_reflectColor; }

    // The cube named by "refCube" has captured a new cube map.
    Signal<void(EnvReflectMaterial*)> cubeMapUpdated;
    // That cube's position, box scale or capture point changed.
    Signal<void(EnvReflectMaterial*)> cubeChanged;

private:
    void onCubeUpdated(QString guid);
    void onCubeChanged(QString guid);

    QString m_refCube;
    QColor m_reflectColor{255, 255, 255, 255};
    SignalSaferGroup m_globalConnections;
};
