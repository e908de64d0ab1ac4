#pragma once

#include "render/scene/DrawBudget.h"

#include <OgreRenderQueue.h>
#include <OgreSceneManager.h>

#include <cstddef>
#include <vector>

// Every picture the scene manager draws (the view's frames, the faces of reflection captures,
// thumbnails) draws its solids within a budget (drawBudget): the entities of the main queue and
// of the forward one (glass, lit-up parts, reflections) are taken nearest the camera first,
// each counting the part of the picture its box covers, and at least a least share for each of
// its parts, while they stay within kViewsPerPicture whole pictures; the others never enter the
// queue. Thousands of solids stacked where the camera looks would otherwise each cover the
// picture once more. Lines, and what is drawn in other queues (the sky, gizmos, labels), are
// left alone.
//
// Installed on the scene manager while it lives; the render queue has one listener of its kind.
class SolidDrawBudget : private Ogre::SceneManager::Listener, private Ogre::RenderQueue::RenderableListener {
public:
    // Half of what a frame shades in all (drawBudget::kViewsPerFrame).
    static constexpr float kViewsPerPicture = drawBudget::kViewsPerFrame / 2;
    // What a part counts however little it covers: each is a draw of its own.
    static constexpr float kLeastShare = 1.0f / 512.0f;

    explicit SolidDrawBudget(Ogre::SceneManager* scene);
    ~SolidDrawBudget() override;
    SolidDrawBudget(const SolidDrawBudget&) = delete;
    SolidDrawBudget& operator=(const SolidDrawBudget&) = delete;

    // The last picture's solids: how many were in view, how many it drew and what those
    // counted, in whole pictures.
    struct Spent {
        std::size_t solids = 0;
        std::size_t drawn = 0;
        float views = 0;
    };
    const Spent& lastPicture() const { return m_spent; }

private:
    struct Queued {
        Ogre::Renderable* renderable;
        Ogre::Technique* technique;
        Ogre::uint8 group;
        Ogre::ushort priority;
        std::size_t solid; // index into m_solids, or kNoSolid
    };
    static constexpr std::size_t kNoSolid = std::size_t(-1);

    void preFindVisibleObjects(Ogre::SceneManager*, Ogre::SceneManager::IlluminationRenderStage,
                               Ogre::Viewport*) override;
    void postFindVisibleObjects(Ogre::SceneManager* scene, Ogre::SceneManager::IlluminationRenderStage,
                                Ogre::Viewport* viewport) override;
    // While the scene manager looks for what the picture shows, what would enter the budgeted
    // queues is kept here instead; what the picture draws enters them once all is seen.
    bool renderableQueued(Ogre::Renderable* renderable, Ogre::uint8 group, Ogre::ushort priority,
                          Ogre::Technique** technique, Ogre::RenderQueue*) override;

    Ogre::SceneManager* m_scene;
    bool m_finding = false;
    std::vector<Queued> m_queued;
    // The entities queued, each with its parts queued one after the other: their draws count
    // together.
    std::vector<const Ogre::Entity*> m_solids;
    std::vector<std::size_t> m_parts;
    Spent m_spent;
};
