/*
 * Looks the export service up by its id, giving null for another type, and creates exporters.
 */
#include "exchange/IExportManager.h"

#include "exchange/dxf/DxfExporter.h"

IExportManager* IExportManager::service()
{
    return dynamic_cast<IExportManager*>(ServiceRegistry::instance()->getService(kServiceId));
}

DxfExporter* IExportManager::createDxfExporter() const
{
    return new DxfExporter;
}
