#pragma once

#include "foundation/WeakRef.h"

// Destroys a tool's preview entity, if it is still alive, and lets go of it. A preview never
// enters an undo step, so nothing else would end it.
template <class Entity>
void discardPreview(WeakRef<Entity>& preview)
{
    if (Entity* entity = preview.get())
        entity->destroy();
    preview = nullptr;
}
