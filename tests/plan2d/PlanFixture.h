/*
 * Gives each test a new set of services and a new plan view around the one document, which
 * outlives the tests. Services are registered before the document is made or refilled, and the
 * driver with its view comes last. TearDown empties the document first, then drops the view and
 * finally the services.
 */
#pragma once

#include "PlanDriver.h"

#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/QOpTip.h"

#include <gtest/gtest.h>
#include <memory>

// The services of the plan registered, the one document emptied with its defaults, and a
// plan view driven by a PlanDriver. Tool tests derive from it.
class PlanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->reset();
        symbols = std::make_unique<ISymbolManager>();
        registry->registerService(&viewService, IViewService2D::kServiceId);
        registry->registerService(&commands, ICommandManager::serviceId);
        registry->registerService(&pickSet, I2DSceneManager::kServiceId);
        registry->registerService(symbols.get(), ISymbolManager::kServiceId);
        if (!HomeDocument::current()) {
            HomeDocument::createCurrent();
        } else {
            doc()->clear();
            doc()->createDefaults();
            // The symbol manager is new for each test while the document is reused, so the
            // embedded symbols are loaded again here.
            symbols->loadEmbedSymbols(nullptr);
        }
        driver = std::make_unique<PlanDriver>();
    }

    void TearDown() override
    {
        doc()->clear();
        // Already null when a test has dropped the view itself; resetting it again does nothing.
        driver.reset();
        ServiceRegistry::instance()->reset();
    }

    static HomeDocument* doc() { return HomeDocument::current(); }
    // Needs a living driver, so neither this nor scene() may be called after driver.reset().
    Home2DView* view() const { return driver->view(); }
    QHomeScene2D* scene() const { return driver->view()->homeScene(); }

    IViewService2D viewService;
    ICommandManager commands;
    I2DSceneManager pickSet;
    std::unique_ptr<ISymbolManager> symbols;
    std::unique_ptr<PlanDriver> driver;
};
