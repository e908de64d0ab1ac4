#pragma once

#include "DesignTestEntities.h"

#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The current document with its defaults, the services it talks to registered, and a
// scratch folder. The document outlives each test (there is one per process); it is
// emptied and given its defaults again at the start.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceRegistry::instance()->reset();
        symbols = std::make_unique<ISymbolManager>();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(&pickSet, I2DSceneManager::kServiceId);
        ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
        if (!HomeDocument::current()) {
            HomeDocument::createCurrent();
        } else {
            newDesign();
        }
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        doc()->clear();
        ServiceRegistry::instance()->reset();
    }

    static HomeDocument* doc() { return HomeDocument::current(); }

    // What the shell's New does to the document and the symbol library.
    void newDesign()
    {
        doc()->clear();
        doc()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    template <class T> T* add(const Vector2& min = {1, 1}, const Vector2& max = {2, 2})
    {
        auto* entity = new T;
        entity->setCorners(min, max);
        doc()->addEntity(entity);
        return entity;
    }

    ICommandManager commands;
    I2DSceneManager pickSet;
    std::unique_ptr<ISymbolManager> symbols;
    QTemporaryDir folder;
};
