#include "plan2d/IObjectEditor.h"

IObjectEditor* IObjectEditor::service()
{
    return dynamic_cast<IObjectEditor*>(ServiceRegistry::instance()->getService(kServiceId));
}
