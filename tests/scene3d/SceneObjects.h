#pragma once

#include "foundation/HomeEntityBase.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// A 3D object that counts its builds and applies and, when built, holds one entity of the
// given mesh on a node two levels below its own, as a loaded model would.
class CountingObject : public ObjectBase3d
{
public:
    explicit CountingObject(HomeEntityBase* entity, std::string mesh = {})
        : ObjectBase3d(entity, nullptr), m_mesh(std::move(mesh))
    {
    }

    void build() override
    {
        ++builds;
        if (m_mesh.empty())
            return;
        Ogre::SceneNode* part = sceneNode()->createChildSceneNode()->createChildSceneNode(Ogre::Vector3(2, 0, 0));
        Ogre::Entity* e = sceneNode()->getCreator()->createEntity(m_mesh);
        part->attachObject(e);
        addEntity(e);
        partNode = part;
    }
    void applyEntity(HomeEntityBase*) override { ++applies; }

    int builds = 0;
    int applies = 0;
    Ogre::SceneNode* partNode = nullptr;

private:
    std::string m_mesh;
};
