#include "ui/PanelResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initPanelResourcesOnce()
{
    Q_INIT_RESOURCE(panels);
}

void initPanelResources()
{
    static const bool done = (initPanelResourcesOnce(), true);
    (void)done;
}
