#include "widgets/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initShellResourcesOnce()
{
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(translations);
}

void initShellResources()
{
    static const bool done = (initShellResourcesOnce(), true);
    (void)done;
}
