#pragma once

#include "document/home/EntityHoldings.h"

#include <QString>
#include <string_view>

// Whether an entity of that class may show the custom model of that part list, weighed as the
// open weighs it: the entity's kind, the model's parts and what they draw, and the reading of
// each of its meshes, within what a design may hold. The rest of the design is not weighed
// here. `files` gives the bytes of the model's files by their embedded names, whether or not
// they are embedded yet.
bool customModelFits(std::string_view className, const QString& partList, const EntityHoldings::EmbeddedFiles& files);

// What the user is told when a model is refused for that.
QString customModelTooLargeText();
