/*
 * Sets up clickable boxes in a headless scene for view input tests. SetUp registers a creator for
 * type 7, so a pillar added to the document gets a BoxObject from the HomeScene3d service. With 3D
 * shown and the engine announced as ready, addBox() gets back an object that is already built.
 * pixelOf() then turns a world point into mouse coordinates for the camera placed here.
 */
#pragma once

#include "ViewInputFixture.h"

#include "document/contents/HomePillar.h"
#include "document/home/HomeDocument.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreCamera.h>

// A 3D object shown as one unit box standing on its position; counts selection changes.
class BoxObject : public ObjectBase3d
{
public:
    explicit BoxObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    ~BoxObject() override { delete box; }

    void build() override
    {
        box = new HouseBox(this, nullptr, 0);
        // The shift by half a unit centres the box on the node in x and y, while z runs from 0 to
        // 1.
        box->setPosition(Ogre::Vector3(-0.5f, -0.5f, 0));
        setProbeMask(sceneNode(), 1);
    }
    std::vector<Ogre::Entity*> highlightEntities() override { return {box->entity()}; }
    bool isSelectable() override { return selectable; }
    void setSelected(bool selected) override
    {
        selectionCalls.push_back(selected);
        ObjectBase3d::setSelected(selected);
    }
    void applyEntity(HomeEntityBase*) override {}

    // Null until build() has run; highlightEntities() dereferences it, so it needs a built object.
    HouseBox* box = nullptr;
    bool selectable = true;
    std::vector<bool> selectionCalls;
};

// Pillars shown as boxes in a row along x, seen by a camera 10 m in front of them, with the
// document-to-3D service registered.
class BoxSceneFixture : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new BoxObject(e); });
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        ServiceRegistry::instance()->registerService(scene3d.get(), HomeScene3d::Identifier);
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
        viewModeChanged.emit(true, false);
        engine->initialised.emit();
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, -10, 0.5f));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
    }
    void TearDown() override
    {
        // The document is emptied while the service still exists, so that objects leave the scene
        // before their owner goes.
        commands.clear();
        document->clear();
        document.reset();
        scene3d.reset();
        ViewInputFixture::TearDown();
    }

    BoxObject* addBox(float x)
    {
        auto* pillar = new HomePillar;
        document->addEntity(pillar);
        // Relies on the service appending new objects and on type 7 yielding BoxObject, as the
        // cast is unchecked.
        auto* object = static_cast<BoxObject*>(scene3d->objects().back());
        object->setPosition(Ogre::Vector3(x, 0, 0));
        // No frame is rendered here, so derived transforms are refreshed by hand; otherwise
        // picking could still see the old position.
        scene->getRootSceneNode()->_update(true, false);
        return object;
    }

    // The window pixel showing the world point.
    static Ogre::Vector2 pixelOf(const Ogre::Vector3& point)
    {
        Ogre::Camera* camera = ViewGlobals::camera;
        const Ogre::Vector3 p = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        // Maps -1..1 to 800 x 600 with y flipped: (0, 0.5) gives pixel (400, 150).
        return {(p.x + 1) * 0.5f * 800, (1 - p.y) * 0.5f * 600};
    }

    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    std::unique_ptr<HomeDocument> document;
};
