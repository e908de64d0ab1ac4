#pragma once

#include "BuildingPlan.h"
#include "ViewInputFixture.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "scene3d/building/Building3dObjects.h"
#include "scene3d/building/HousePlane.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreGpuProgramManager.h>
#include <OgreMeshManager.h>
#include <OgreTextureManager.h>

// The headless engine with the document-to-3D service shown in 3D and the building's 3D
// objects registered: every wall, room, ceiling box and pillar added is built at once.
class BuildingSceneFixture : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        // Binding the design's materials looks programs and textures up by name; without a
        // render system none are found, but the managers must be there to be asked.
        if (!Ogre::GpuProgramManager::getSingletonPtr())
            programs = std::make_unique<Ogre::GpuProgramManager>();
        if (!Ogre::TextureManager::getSingletonPtr())
            textures = std::make_unique<Ogre::DefaultTextureManager>();
        registerBuilding3dObjects();
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        ServiceRegistry::instance()->registerService(scene3d.get(), HomeScene3d::Identifier);
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
        viewModeChanged.emit(true, false);
        engine->initialised.emit();
    }
    void TearDown() override
    {
        commands.clear();
        document->clear();
        document.reset();
        scene3d.reset();
        // Other tests of the program count on no building objects being made.
        for (int type : {1, 7, 10, 17})
            ObjectBase3d::registerCreator(type, nullptr);
        textures.reset();
        programs.reset();
        ViewInputFixture::TearDown();
    }

    HomeWall* addWall(Vector2 from, Vector2 to, float thickness = 0.24f)
    {
        return addPlanWall(*document, from, to, thickness);
    }
    template <class Opening>
    Opening* addOpening(HomeWall* wall, float position, float width, float height, float vposition)
    {
        return addPlanOpening<Opening>(wall, position, width, height, vposition);
    }
    template <class Object>
    Object* objectOf(HomeEntityBase* entity)
    {
        for (ObjectBase3d* object : scene3d->objects()) {
            if (object->entity() == entity)
                return dynamic_cast<Object*>(object);
        }
        return nullptr;
    }
    static size_t meshCount()
    {
        size_t n = 0;
        for (auto it = Ogre::MeshManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
            ++n;
        return n;
    }

    std::unique_ptr<Ogre::GpuProgramManager> programs;
    std::unique_ptr<Ogre::TextureManager> textures;
    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    std::unique_ptr<HomeDocument> document;
};
