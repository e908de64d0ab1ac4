#pragma once

#include "DesignServices.h"
#include "foundation/FoundationClasses.h"
#include "plan2d/PlanItemRegistration.h"

#include <QApplication>

// A plan benchmark's program as the program has it: Qt's widgets (offscreen unless a platform
// is chosen), the classes, the design's services and the plan's item factories.
struct PlanBenchProgram {
    PlanBenchProgram(int& argc, char** argv) : app((chooseOffscreen(), argc), argv) {}

    static void chooseOffscreen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app;
    const bool classesRegistered = (registerFoundationClasses(), true);
    DesignServices services;
    const bool itemsRegistered = (registerPlanItems(), true);
};
