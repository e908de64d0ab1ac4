/*
 * Finds the power line under the mouse, lights it, and lets a click pick it for deletion.
 * Activation gathers the current document's lines into a weak list, and mouse moves and clicks
 * both search that list along the camera ray. The line found is copied point by point into one of
 * two highlight objects, one for hovering and one for the pick. The list is filled nowhere else,
 * so a line drawn later is found only after the next activation.
 */
#include "scene3d/tools/PowerLineSelectHandler.h"

#include "document/home/HomeDocument.h"
#include "document/wiring/HomeLineBase.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/geometry/Segment3d.h"
#include "render/engine/RenderEngine.h"
#include "render/meshes/LineObject.h"
#include "scene3d/objects/LineBase3dObject.h"

#include <OgreEntity.h>

namespace {

constexpr float kReach = 20.0f;
constexpr float kTolerance = 0.1f;
constexpr int kDeleteKey = 46;
constexpr size_t kInitialSlots = 200;
constexpr unsigned char kHighlightQueue = 80;
const Ogre::ColourValue kHoverColour(1, 0.6f, 0.6f, 1);
const Ogre::ColourValue kSelectionColour(0, 0.6f, 1, 1);

// Both highlights share one render queue, where Ogre draws higher priorities later, so the
// selection at 200 lies over the hover at 0.
std::unique_ptr<LineObject> makeHighlight(size_t slots, unsigned short priority)
{
    auto highlight = std::make_unique<LineObject>(std::vector<Ogre::Vector3>(slots, Ogre::Vector3::ZERO));
    highlight->entity()->setRenderQueueGroupAndPriority(kHighlightQueue, priority);
    highlight->setVisible(false);
    return highlight;
}

} // namespace

PowerLineSelectHandler::PowerLineSelectHandler() = default;
PowerLineSelectHandler::~PowerLineSelectHandler() = default;

void PowerLineSelectHandler::activate()
{
    m_lines.clear();
    if (HomeDocument* document = HomeDocument::current()) {
        std::vector<HomeEntityBase*> lines;
        document->collectEntities(lines, HomePowerLine::kTypeId);
        for (HomeEntityBase* line : lines) {
            if (line->isAlive() && !line->isPreview())
                m_lines.emplace_back(line);
        }
    }
    // Built at the first activation and kept over later ones; until then both are null, which show
    // and hideAll allow for.
    if (!m_hover) {
        m_hover = makeHighlight(kInitialSlots, 0);
        m_hoverCapacity = kInitialSlots;
        m_selection = makeHighlight(kInitialSlots, 200);
        m_selectionCapacity = kInitialSlots;
    }
}

void PowerLineSelectHandler::deactivate()
{
    hideAll();
    WithButton3DViewHandler::deactivate();
}

HomeLineBase* PowerLineSelectHandler::lineAlong(const Ogre::Ray& ray, const std::vector<WeakRef<HomeEntityBase>>& lines)
{
    const Segment3d reach(ray.getOrigin(), ray.getPoint(kReach));
    for (const WeakRef<HomeEntityBase>& held : lines) {
        auto* line = dynamic_cast<HomeLineBase*>(held.get());
        if (!line || !line->isAlive())
            continue;
        // Writing j + 1 < size keeps an empty line out of the loop, where size - 1 would wrap
        // round to a huge unsigned number.
        for (size_t j = 0; j + 1 < line->points().size(); ++j) {
            const Segment3d piece(LineBase3dObject::drawnPoint(*line, j), LineBase3dObject::drawnPoint(*line, j + 1));
            Ogre::Vector3 hit;
            if (piece.intersect(reach, hit, kTolerance))
                return line;
        }
    }
    return nullptr;
}

void PowerLineSelectHandler::show(HomeEntityBase* entity, std::unique_ptr<LineObject>& highlight, size_t& capacity,
                                  const Ogre::ColourValue& colour, unsigned short priority)
{
    auto* line = dynamic_cast<HomeLineBase*>(entity);
    if (!highlight)
        return;
    if (!line || line->points().size() < 2) {
        highlight->setVisible(false);
        return;
    }
    // Each piece takes two slots of its own: 4 points make 3 pieces and 6 slots, so the first 200
    // slots serve lines of up to 101 points.
    const size_t needed = 2 * (line->points().size() - 1);
    // A longer line than the highlight holds gets a highlight of its size.
    if (needed > capacity) {
        highlight = makeHighlight(needed, priority);
        capacity = needed;
    }
    // The array has the full capacity's length; slots beyond needed stay zero, and the index count
    // leaves them out.
    std::vector<Ogre::Vector3> slots(capacity, Ogre::Vector3::ZERO);
    for (size_t j = 0; j + 1 < line->points().size(); ++j) {
        slots[2 * j] = LineBase3dObject::drawnPoint(*line, j);
        slots[2 * j + 1] = LineBase3dObject::drawnPoint(*line, j + 1);
    }
    highlight->setIndexCount(needed);
    highlight->setPoints(slots);
    highlight->setVisible(true);
    highlight->setColour(colour);
}

void PowerLineSelectHandler::hideAll()
{
    if (m_hover)
        m_hover->setVisible(false);
    if (m_selection)
        m_selection->setVisible(false);
}

bool PowerLineSelectHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    // Over empty space lineAlong gives null, which makes show hide the hover.
    show(lineAlong(view->cameraRayAt(event->x, event->y), m_lines), m_hover, m_hoverCapacity, kHoverColour, 0);
    // Undo may have taken the picked line away meanwhile.
    if (!m_picked.get() || !m_picked->isAlive()) {
        if (m_selection)
            m_selection->setVisible(false);
    }
    return true;
}

void PowerLineSelectHandler::pointerLeft(IView3D*)
{
    if (!m_hover || !m_hover->isVisible())
        return;
    m_hover->setVisible(false);
    RenderEngine::requestFrame();
}

// A click that meets no line drops the earlier pick and hides its highlight, and it still counts
// as handled.
bool PowerLineSelectHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != View3DLeftButton)
        return false;
    HomeLineBase* line = lineAlong(view->cameraRayAt(event->x, event->y), m_lines);
    m_picked = line;
    show(line, m_selection, m_selectionCapacity, kSelectionColour, 200);
    return true;
}

bool PowerLineSelectHandler::keyPressed(View3DKeyEvent* event, IView3D* view)
{
    if (event->virtualKey != kDeleteKey || event->modifiers != 0)
        return WithButton3DViewHandler::keyPressed(event, view);
    // Consumed even with nothing picked, so the selection's own Delete stays out of it.
    HomeEntityBase* line = m_picked.get();
    if (line && line->isAlive()) {
        if (ICommandManager* commands = ICommandManager::service())
            commands->push(new CreateEntityCommand(line, true));
        // The line stays in m_lines: lineAlong passes over it while it is not alive and finds it
        // again if undo revives it.
        line->setAlive(false);
        m_picked = nullptr;
        // The mouse may still rest on the deleted line, so the hover goes with the selection.
        hideAll();
    }
    return true;
}
