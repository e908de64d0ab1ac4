#pragma once

#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"

// The services a design is read and written with, and the current document, as the program
// has them.
struct DesignServices {
    DesignServices()
    {
        registerDocumentClasses();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(&pickSet, I2DSceneManager::kServiceId);
        ServiceRegistry::instance()->registerService(&library, ISymbolManager::kServiceId);
        HomeDocument::createCurrent();
    }
    ~DesignServices() { HomeDocument::current()->clear(); }

    // Before the library: it reads the shipped symbols from below the program's folder as it
    // is made, and without them every object of the design loads without its symbol.
    const bool appDirSet = (initAppDir(), true);
    ICommandManager commands;
    I2DSceneManager pickSet;
    ISymbolManager library;
};
