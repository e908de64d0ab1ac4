/*
 * Builds a window's parts once and afterwards only resizes and moves them. The constructor creates
 * the frames and sashes, binds their materials, collects the entities to highlight and ends with a
 * first layout; each geometryChanged signal then runs layoutWindow again. The sizes come from the
 * free function of the same name, and this class copies them onto the nodes.
 */
#include "scene3d/building/Window3dObject.h"

#include "document/contents/HomeWindow.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/building/BorderFrame.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/WindowLayout.h"
#include "scene3d/building/WindowPiece.h"
#include "scene3d/materials/MaterialClone.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace {

// Only stores the sizes. The caller must still run the frame's update(), directly or through the
// sash's layout(), and set the position of the right container.
void applyFrame(BorderFrame* frame, const FramePlacement& placement)
{
    frame->outerSize = placement.outerSize;
    frame->barSize = placement.barSize;
}

} // namespace

Window3dObject::Window3dObject(SceneContainerNode* parent, HomeWindow* window)
    : Wall3dAttachement(parent, window), m_window(window)
{
    setProbeMask(sceneNode(), 4);
    // The bars of every window start from one material; the frame's and the sashes' bindings
    // give them the material of their look.
    const Ogre::MaterialPtr bars = sharedEngineMaterialCopy("objectdefault");
    m_outerFrame = new BorderFrame(this, bars);
    m_openingConnections.connect(window->geometryChanged, this, &Window3dObject::onGeometry, window);
    m_sashA = new WindowPiece(this, bars);
    m_sashB = new WindowPiece(this, bars);

    // An old or damaged design may lack the glass or a bay face material: those parts keep
    // their engine material and are bound to nothing.
    RenderMaterial* glass = window->findMaterial("glass");
    for (WindowPiece* sash : {m_sashA, m_sashB}) {
        for (Ogre::Entity* strip : sash->glass) {
            if (glass)
                bindSharedMaterial(strip->getSubEntity(0), glass);
        }
    }
    // The list is filled only in the constructor, so it relies on the parts keeping their entities
    // through every later layout.
    m_outerFrame->collectEntities(m_highlightList);
    for (WindowPiece* sash : {m_sashA, m_sashB}) {
        sash->frame->collectEntities(m_highlightList);
        m_highlightList.insert(m_highlightList.end(), sash->glass.begin(), sash->glass.end());
    }

    // The outer frame and the sashes take separate materials; the two sashes share one.
    bindFrame(m_outerFrame, window->frameMaterial());
    bindFrame(m_sashA->frame, window->pieceFrameMaterial());
    bindFrame(m_sashB->frame, window->pieceFrameMaterial());

    m_bayFrame = new BorderFrame(this, sharedEngineMaterialCopy("box_default_material"));
    // The names and the bars below are paired by index, so both arrays must keep the same order.
    // Each side of the lining has a material of its own.
    const char* bayFaces[4] = {"float_face_bottom", "float_face_top", "float_face_left", "float_face_right"};
    HouseBox* bayBars[4] = {m_bayFrame->bottom, m_bayFrame->top, m_bayFrame->left, m_bayFrame->right};
    for (int i = 0; i < 4; ++i) {
        if (RenderMaterial* face = window->findMaterial(bayFaces[i]))
            bindSharedMaterial(bayBars[i]->entity()->getSubEntity(0), face);
    }
    m_bayFrame->collectEntities(m_highlightList);

    // Runs after the last binding, so that it covers all parts; the layout needs all four parts to
    // exist.
    applyAllMaterials();
    layoutWindow();
}

Window3dObject::~Window3dObject()
{
    // The bindings name sub-entities of the parts about to go.
    clearContent();
    for (SceneContainerNode* part : std::initializer_list<SceneContainerNode*>{m_outerFrame, m_sashA, m_sashB, m_bayFrame})
        part->destroy();
    m_highlightList.clear();
}

void Window3dObject::bindFrame(BorderFrame* frame, RenderMaterial* material)
{
    if (!material)
        return;
    std::vector<Ogre::Entity*> bars;
    frame->collectEntities(bars);
    for (Ogre::Entity* bar : bars)
        bindSharedMaterial(bar->getSubEntity(0), material);
}

// Creates nothing, so it can run as often as the geometry changes. The leading :: below is needed
// because this method hides the free function.
void Window3dObject::layoutWindow()
{
    WindowOpening opening;
    fillOpening(opening);
    opening.frameWidth = m_window->getFrameWidth();
    opening.offset = m_window->getOffset();
    const WindowLayout l = ::layoutWindow(opening);
    // The parts are placed relative to this container, so moving it carries the whole window
    // along.
    setPosition(l.containerPosition);

    applyFrame(m_outerFrame, l.outerFrame);
    m_outerFrame->setPosition(l.outerFrame.position);
    m_outerFrame->update();
    // A sash's frame gets its sizes before layout(), which stretches the glass to the frame's
    // outerSize. The position goes to the sash container, so frame and glass move together.
    for (auto [sash, placement] : {std::pair{m_sashA, &l.sashA}, std::pair{m_sashB, &l.sashB}}) {
        applyFrame(sash->frame, *placement);
        sash->layout();
        sash->setPosition(placement->position);
    }
    // A plain window keeps its lining hidden with whatever sizes it last had. When the offset
    // stops being 0, the same call shows it and writes new sizes.
    m_bayFrame->setBoundsEnabled(l.hasBay);
    if (!l.hasBay)
        return;
    applyFrame(m_bayFrame, l.bay);
    m_bayFrame->setPosition(l.bay.position);
    m_bayFrame->update();
}

// The cast comes before the conversion to void*, because the IMaterialEntity base may lie at
// another address than this object.
void* Window3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}
