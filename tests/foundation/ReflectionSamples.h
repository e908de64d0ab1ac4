#pragma once

#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <QColor>
#include <QString>
#include <rapidxml.hpp>
#include <string>

// A home entity with one field of every type. Its type id is the wall's, so it stands on
// the wall's plan level; "point" is a geometry field.
class SampleEntity : public HomeEntityBase {
    REFLECTED_CLASS(SampleEntity, 1)

    SampleEntity();
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 1; }
    void resolveReferences(const SaveIdMap& saveIds) override { resolveRefFields(saveIds); }

    int count = 0;
    QString label;
    float ratio = 0;
    Vector2 point;
    bool flag = false;
    // Not fields: they sit right behind "flag" so that a write wider than a bool shows.
    bool behindFlag[3] = {true, true, true};
    double precise = 0;
    unsigned mask = 0;
    QColor colour;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    EntityRef target;

    // How often the reference took a new target, and how often that target's geometry
    // changed while it was the target.
    int targetChanges = 0;
    int targetGeometryChanges = 0;

    // The slot the reference connects to its target.
    void onTargetGeometryChanged(HomeEntityBase*) { ++targetGeometryChanges; }
};

void registerReflectionSamples();

// The element as printed XML text, without indentation.
std::string printElement(rapidxml::xml_node<>* element);
// The object's saved element as XML text.
std::string saveToText(EntityBase* object);
