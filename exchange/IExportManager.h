#pragma once

#include "foundation/ServiceRegistry.h"

class DxfExporter;

// The export service: hands out a fresh exporter for each export and keeps nothing.
class IExportManager : public IService
{
public:
    static constexpr const char* kServiceId = "r5KIF1ZKUi2=";
    // The registered service, or null.
    static IExportManager* service();

    // The caller owns the exporter and deletes it after its one export.
    DxfExporter* createDxfExporter() const;
};
