#pragma once

#include <rapidxml.hpp>

class HomeEntityBase;

// The places of a design file where entities are created from element names. Each place
// takes only the entity types that belong there, so an element naming another class (an
// environment or a door among the top-level entities, a wall among a wall's openings) is
// skipped instead of being used as something it is not.
enum class DesignPlace {
    Entities,    // the top-level entities of the document
    Attachments, // the doors and windows of a wall
};

// Whether entities of the type id may stand at the place.
bool isAcceptedAt(DesignPlace place, int typeId);

// A new entity of the class the element names, loaded from the element, when that class
// is registered and its type belongs at the place; otherwise null, with a log line.
HomeEntityBase* createEntityAt(DesignPlace place, rapidxml::xml_node<>* element);
