#pragma once

#include "render/lights/CasterBatch.h"
#include "render/scene/DrawBudget.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMatrix4.h>
#include <OgreSphere.h>

#include <optional>
#include <unordered_map>
#include <vector>

namespace Ogre {
class Camera;
class Entity;
class Pass;
class RenderTarget;
class SceneManager;
} // namespace Ogre

// Fills a light's depth maps: clears a target's first viewport and draws, with the depth pass,
// every main-queue sub-entity of the visible, shadow-casting entities whose finite box the
// light camera sees, within the map's budget, the small ones together (CasterBatch). Each draw
// goes straight through the scene manager's single-object path: rendering the scene again from
// inside a render-queue hook would refill the queue being walked.
//
// The depth pass reads its light matrix as a constant the caller sets before the call. A point
// light's casters are those within its reach, gathered once a frame for the six faces of its
// cube map (a design of thousands of lamps has thousands of entities, and each face would
// otherwise look for them again); its map is drawn again only when they changed or moved.
class CustomShadowRender {
public:
    // What one map (the sun's, a face of a point light's cube) may draw: its casters nearest
    // the light first, while the parts of the map their boxes cover stay within `mapsPerDraw`
    // whole maps, each part counting at least kLeastShare (drawBudget). The others are left out
    // of that map: thousands of solids stacked in a light's view would each cover it once more.
    explicit CustomShadowRender(float mapsPerDraw);
    static constexpr float kLeastShare = 1.0f / 512.0f;
    // What a map counts for each caster it looks at, drawn or not, in whole maps (draw).
    static constexpr float kLookShare = 1.0f / 16384.0f;

    // Draws every caster the light camera sees into the target (the sun's map). clearValue
    // goes into the colour channel. Draws nothing when the target holds what it would draw:
    // the same casters, drawing the same, in the same places, seen the same way as last time
    // (a frame that changes a highlight or a light's colour would otherwise draw thousands of
    // solids into the map again); when the casters of last time are all there as they were,
    // seen the same way, only the others are drawn over what the map holds. The target must
    // keep what was drawn into it, its depth too, from one call to the next.
    void render(Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
                Ogre::SceneManager* scene, float clearValue);

    // The scene's casters (their boxes, placements and what they draw), taken once for the
    // lights of one view, which then gather among them while it lives; meanwhile the scene
    // must not change. Dropped however the view's lights end, so that no later gather finds
    // entities since destroyed. The octree's query makes a list entry for each node it finds,
    // and a lamp reaching across a design of thousands finds them all, for each of the lights
    // that cast in every frame.
    class EntitiesTaken {
    public:
        EntitiesTaken(CustomShadowRender& renderer, Ogre::SceneManager* scene);
        ~EntitiesTaken();
        EntitiesTaken(const EntitiesTaken&) = delete;
        EntitiesTaken& operator=(const EntitiesTaken&) = delete;

    private:
        CustomShadowRender& m_renderer;
    };
    // While the scene's entities are taken: gathers the casters within a light's reach, in a
    // fixed order, for draw; true when they are not those the same light gathered last time,
    // in the same places, drawing the same.
    bool gather(const void* light, const Ogre::Sphere& reach);
    // Draws the casters the light gathered, in the same taking, that the light camera sees into
    // the target; what they covered of it, in whole maps, and kLookShare for each it looked at.
    float draw(const void* light, Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
               Ogre::SceneManager* scene, float clearValue);
    // How many casters the light gathered last.
    std::size_t gathered(const void* light) const;
    // Forgets what the light gathered (its map is going away).
    void forget(const void* light);

    // Sub-entities drawn into depth maps since construction, by themselves or in a batch of
    // small casters, for tests and statistics.
    size_t batchesDrawn() const { return m_batches; }

private:
    // A turn that keeps the box (a square table turned a quarter) still changes the map, and
    // so does a mesh filled anew in place (a ceiling given an opening).
    struct Caster
    {
        Ogre::Entity* entity;
        Ogre::AxisAlignedBox box;
        Ogre::Affine3 transform;
        std::size_t drawn;
        std::size_t parts; // its sub-entities that cast
        // The above in one number, for a light to tell whether what it gathered changed.
        std::size_t state;
        bool operator==(const Caster& other) const
        {
            return entity == other.entity && box == other.box && transform == other.transform &&
                   drawn == other.drawn;
        }
    };
    struct SunView
    {
        Ogre::RenderTarget* target = nullptr;
        Ogre::Matrix4 viewProjection;
        float clearValue = 0;
        bool operator==(const SunView& other) const
        {
            return target == other.target && viewProjection == other.viewProjection &&
                   clearValue == other.clearValue;
        }
    };
    using Casters = std::vector<Caster>;
    using CasterList = std::vector<const Caster*>;
    // What a light gathered: the casters of the taking, and their states in one number.
    struct Gathered
    {
        std::size_t state = 0;
        CasterList casters;
    };

    // The casters of the entities given.
    static void castersOf(const std::vector<Ogre::Entity*>& entities, Casters& casters);
    // What a caster's entity, box, placement and drawing make one number of.
    static std::size_t stateOf(const Caster& caster);
    // Whether every caster of `before` is among `now`, unchanged: `added` then holds the others.
    static bool onlyAdded(const Casters& before, const Casters& now, Casters& added);
    // Clears the target first when given a clear value, else draws over what it holds; what
    // the casters drawn covered of it, in whole maps, and kLookShare for each caster given.
    float drawCasters(const CasterList& casters, Ogre::RenderTarget* target, Ogre::Camera* lightCamera,
                      Ogre::Pass* depthPass, Ogre::SceneManager* scene, std::optional<float> clearValue);

    void takeEntities(Ogre::SceneManager* scene);
    void dropEntities();

    const float m_mapsPerDraw;
    std::unordered_map<const void*, Gathered> m_gathered;
    // The scene's casters while its entities are taken, in the order of the entities.
    Casters m_taken;
    std::vector<Ogre::Entity*> m_entities;
    Casters m_scratch;
    Casters m_added;
    CasterList m_sunList;
    Casters m_sunCasters;
    // The casters a map sees, and what each would cost it.
    std::vector<const Caster*> m_seen;
    std::vector<drawBudget::Draw> m_draws;
    SunView m_sunView;
    bool m_sunDrawn = false;
    size_t m_batches = 0;
    // Kept with its buffers from map to map.
    CasterBatch m_batch;
};
