#pragma once

#include "DeferredFixture.h"

#include "render/engine/PictureFile.h"
#include "render/engine/PointLightShadow.h"
#include "render/lights/MyLightCameraSetup.h"
#include "render/lights/PointLightShared.h"
#include "render/lights/SpotLightVolume.h"
#include "render/meshes/MeshFills.h"

#include <OgreHardwareBufferManager.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <string>
#include <vector>

// The deferred scene with the lit colour read back in linear values, and a dark variant in
// which only the local lights shine on a white rough floor.
class LightsFixture : public DeferredFixture
{
protected:
    Ogre::Image litColour()
    {
        target->update();
        return read(effect->litColourTexture(), Ogre::PF_FLOAT32_RGBA);
    }

    float litAt(const Ogre::Image& image, const Ogre::Vector3& world) { return at(image, screen(world)).r; }

    // No sun (it still writes every pixel, black), no ambient light, a white rough floor.
    void darkScene()
    {
        ViewGlobals::sun->setDiffuseColour(Ogre::ColourValue::Black);
        scene->setAmbientLight(Ogre::ColourValue::Black);
        add(Ogre::Vector3(0, 0, -0.5f), Ogre::Vector3(40, 40, 1), objectMaterial(Ogre::ColourValue::White, 0.0f, 1.0f));
    }

    Ogre::Entity* pole(const Ogre::Vector3& base, float height = 2.0f)
    {
        return add(base + Ogre::Vector3(0, 0, height * 0.5f), Ogre::Vector3(0.2f, 0.2f, height), objectMaterial(grey));
    }

    // The box mesh again with its buffers readable without the GPU, as the program's own meshes
    // have: small casters of such a mesh are drawn into the depth maps together.
    Ogre::MeshPtr readableBox(const std::string& name) { return readableCopy(box, name); }

    // A pole 2 high on a mesh of its own, which the test may fill anew in place.
    Ogre::Entity* poleOfItsOwn(const Ogre::Vector3& base, const std::string& meshName)
    {
        Ogre::Entity* entity = scene->createEntity(box->clone(meshName));
        entity->setMaterial(objectMaterial(grey));
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(base + Ogre::Vector3(0, 0, 1));
        node->setScale(0.2f, 0.2f, 2.0f);
        node->attachObject(entity);
        return entity;
    }

    // Every corner at the centre, filled in place as the scene fills a mesh anew: the mesh
    // draws nothing, within the same box.
    static void fillWithNothing(const Ogre::MeshPtr& mesh)
    {
        const Ogre::HardwareVertexBufferSharedPtr vertices =
            mesh->getSubMesh(0)->vertexData->vertexBufferBinding->getBuffer(0);
        const std::vector<char> zeros(vertices->getSizeInBytes(), 0);
        vertices->writeData(0, zeros.size(), zeros.data(), true);
        MeshFills::noteFilled(mesh.get());
    }

    static void place(Ogre::Light* light, const Ogre::Vector3& position)
    {
        light->getParentSceneNode()->setPosition(position);
    }

    static float falloff(float d, float range)
    {
        const float x = d / range;
        const float edge = std::max(0.0f, 1.0f - x * x * x * x);
        return edge * edge / (d * d + 1.0f);
    }

    size_t pointDepthBatches() { return RenderEngine::instance()->pointLightShared().renderer.batchesDrawn(); }

    // Kept for looking at: scaled so that the brightest pixel is white.
    void save(const Ogre::Image& linear, const std::string& name)
    {
        float brightest = 1e-6f;
        for (size_t y = 0; y < linear.getHeight(); ++y) {
            for (size_t x = 0; x < linear.getWidth(); ++x)
                brightest = std::max(brightest, linear.getColourAt(x, y, 0).r);
        }
        Ogre::Image picture(Ogre::PF_BYTE_RGBA, linear.getWidth(), linear.getHeight());
        for (size_t y = 0; y < linear.getHeight(); ++y) {
            for (size_t x = 0; x < linear.getWidth(); ++x) {
                Ogre::ColourValue c = linear.getColourAt(x, y, 0) / brightest;
                c.saturate();
                c.a = 1.0f;
                picture.setColourAt(c, x, y, 0);
            }
        }
        EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/" + QString::fromStdString(name)));
    }
};
