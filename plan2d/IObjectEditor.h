#pragma once

#include "foundation/ServiceRegistry.h"

// The 2D selection service, as far as the plan's input dispatch needs it: an unconsumed
// Delete key deletes the selection. The object editor derives from it and registers under
// kServiceId.
class IObjectEditor : public IService {
public:
    static constexpr const char* kServiceId = "vy8XhoVA3fe=";
    // The registered service, or null.
    static IObjectEditor* service();

    virtual void deleteSelection() = 0;
};
