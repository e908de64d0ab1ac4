/*
 * Builds the program's services from a table and hands them to the ServiceRegistry under their
 * identifiers. createServices walks the rows from top to bottom and registers one service before
 * it calls the next creator, so a row that looks up another service must stay below that service's
 * row.
 */
#include "app/Services.h"

#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "exchange/IExportManager.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IViewService2D.h"
#include "render/engine/IView3DService.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/properties/PropertyManager.h"
#include "widgets/IEditorApp.h"

namespace {
// Wraps `new Service` in a creator that runs when createServices calls it; building the table
// makes no service.
template <class Service>
std::function<IService*()> make()
{
    return [] { return new Service; };
}
} // namespace

const std::vector<ServiceRow>& serviceTable()
{
    static const std::vector<ServiceRow> table = {
        {"IViewService2D", IViewService2D::kServiceId, make<IViewService2D>()},
        {"IView3DService", IView3DService::Identifier, make<IView3DService>()},
        {"IPropertyManager", IPropertyManager::serviceId, make<PropertyManager>()},
        {"ISymbolManager", ISymbolManager::kServiceId, make<ISymbolManager>()},
        {"ICommandManager", ICommandManager::serviceId, make<ICommandManager>()},
        {"I2DSceneManager", I2DSceneManager::kServiceId, make<I2DSceneManager>()},
        {"IObjectEditor", IObjectEditor::kServiceId, make<IObjectEditor>()},
        {"IExportManager", IExportManager::kServiceId, make<IExportManager>()},
        {"HomeScene3d", HomeScene3d::Identifier,
         [] {
             // The lookup runs when this row's creator is called, by which time the first row has
             // registered IViewService2D. If this row were moved above it, the lookup would come
             // too early.
             auto* view2d = static_cast<IViewService2D*>(
                 ServiceRegistry::instance()->getService(IViewService2D::kServiceId));
             // Passes the address of the signal inside the view service, or null when the lookup
             // found none.
             return new HomeScene3d(view2d ? &view2d->viewModeChanged : nullptr);
         }},
        {"Object3DEditor", Object3DEditor::Identifier, make<Object3DEditor>()},
        {"IEditorApp", IEditorApp::kServiceId, make<IEditorApp>()},
    };
    return table;
}

void createServices()
{
    createServices(serviceTable());
}

void createServices(const std::vector<ServiceRow>& table)
{
    for (const ServiceRow& row : table) {
        if (row.create)
            ServiceRegistry::instance()->registerService(row.create(), row.identifier);
    }
}
