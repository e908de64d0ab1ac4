#pragma once

#include "SceneViewFixture.h"

#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/objects/HomeObject3dObject.h"

#include <OgreSceneNode.h>

#include <memory>

// The engine in a shown 3D view, the shipped symbol library, the undo list and the current
// document; furniture objects are made as the 3D scene makes them, and end with the
// document's entities.
class FurnitureFixture : public SceneViewFixture
{
protected:
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        symbols = std::make_unique<ISymbolManager>();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
        HomeObject3dObject::registerCreator();
    }
    void TearDown() override
    {
        commands.clear();
        HomeDocument::current()->clear();
        EmbedFileManager::instance().clear();
        symbols.reset();
        SceneViewFixture::TearDown();
    }

    // An object of the symbol in the document, with the symbol's size, and its built 3D
    // object placed.
    HomeObject* addObject(const QString& url, HomeObject3dObject** object = nullptr)
    {
        auto* entity = new HomeObject;
        entity->setSymbolUrl(url);
        if (DxfSymbol* symbol = symbols->getSymbol(url))
            entity->setSymbolSize(symbol->bounds().size());
        HomeDocument::current()->addEntity(entity);
        auto* made = static_cast<HomeObject3dObject*>(ObjectBase3d::create(entity));
        made->initialise();
        made->sceneNode()->_update(true, false);
        if (object)
            *object = made;
        return entity;
    }

    // The world box of what the object shows.
    static Ogre::AxisAlignedBox worldBox(ObjectBase3d* object)
    {
        object->sceneNode()->_update(true, false);
        return subtreeWorldBounds(object->sceneNode());
    }

    ICommandManager commands;
    std::unique_ptr<ISymbolManager> symbols;
};
