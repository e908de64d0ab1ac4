/*
 * Turns an element name of a design file into an entity, provided its class may stand at the given
 * place. createEntityAt finds the class by the element's name, creates the object and passes its
 * type id to isAcceptedAt, which searches the table of that place. Once accepted, the object is
 * loaded from the element.
 */
#include "document/home/DesignPlaces.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstddef>

namespace {

// Entity type ids by place. A new entity class that may stand somewhere adds its id here.
constexpr int kTopLevelTypes[] = {
    1,  // HomeWall
    4,  // HomeObject
    7,  // HomePillar
    8,  // HomeText
    10, // HomeArea
    12, // HomePointLight
    15, // HomeLampLight
    17, // HomeCeiling
    19, // HomePowerBox
    20, // HomePowerLine
    21, // HomePowerPanel
    23, // HomeDecorateLine
    27, // HomeEnvCube
    29, // HomeRule
};

constexpr int kAttachmentTypes[] = {
    2, // HomeDoor
    3, // HomeWindow
};

template <std::size_t N> bool holds(const int (&typeIds)[N], int typeId)
{
    return std::find(typeIds, typeIds + N, typeId) != typeIds + N;
}

const char* placeName(DesignPlace place)
{
    return place == DesignPlace::Entities ? "entities" : "attachments";
}

} // namespace

bool isAcceptedAt(DesignPlace place, int typeId)
{
    switch (place) {
    case DesignPlace::Entities: return holds(kTopLevelTypes, typeId);
    case DesignPlace::Attachments: return holds(kAttachmentTypes, typeId);
    }
    return false;
}

HomeEntityBase* createEntityAt(DesignPlace place, rapidxml::xml_node<>* element)
{
    ClassDefinitionBase* definition = ClassDefinitionBase::findClass(element->name());
    EntityBase* object = definition ? definition->create() : nullptr;
    if (!object) {
        writeLog("design file: <%s> under %s skipped, no class of that name", element->name(), placeName(place));
        return nullptr;
    }
    auto* entity = dynamic_cast<HomeEntityBase*>(object);
    // The type id is asked of the created object, so the check can't come before creation. Loading
    // waits for it: a refused object never reads the element.
    if (!entity || !isAcceptedAt(place, entity->typeId())) {
        writeLog("design file: <%s> under %s skipped, it does not belong there", element->name(), placeName(place));
        // Ended through object, as entity is null when the cast failed.
        object->destroy();
        return nullptr;
    }
    entity->loadXml(element);
    return entity;
}
