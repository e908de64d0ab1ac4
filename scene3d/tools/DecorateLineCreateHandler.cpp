/*
 * Keeps one preview moulding in the current document and lets it follow the mouse until a click
 * records it. activate calls startPreview, which loads the profile and builds the line; mouseMoved
 * finds the face under the cursor and places the line there. Only then does m_placed allow
 * mousePressed to push the creation command, let go of the line and start the next preview. A
 * preview still held when the tool is deactivated or destroyed is destroyed with it.
 */
#include "scene3d/tools/DecorateLineCreateHandler.h"

#include "document/home/HomeDocument.h"
#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/walls/HomeWall.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/geometry/Box3d.h"
#include "render/materials/RenderMaterialEngine.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/objects/MouldingWallPlacement.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>

namespace {

constexpr unsigned kCarrierProbeMask = 0x202; // walls and ceiling elements
constexpr float kEdgeSnap = 0.15f;
constexpr int kEscapeKey = 27;

} // namespace

// Only fills in the three fields. A preview that already exists keeps its profile and material, so
// this has to run before activate.
void DecorateLineCreateHandler::configure(Kind kind)
{
    const bool skirting = kind == Kind::Skirting;
    profilePath = skirting ? "/data/footer_line_bezier_data.xml" : "/data/decorate_bezier_data.xml";
    materialName = skirting ? "wood_footer_line" : "white_wall_deferr";
    // A skirting board stands on the floor, so it stops where a door opens to the floor.
    breakAtDoors = skirting;
}

DecorateLineCreateHandler::~DecorateLineCreateHandler()
{
    dropPreview();
}

void DecorateLineCreateHandler::activate()
{
    if (!startPreview()) {
        // Without a profile there is nothing to draw: the tool leaves as on Escape.
        View3DKeyEvent escape;
        escape.virtualKey = kEscapeKey;
        WithButton3DViewHandler::keyPressed(&escape, nullptr);
    }
}

bool DecorateLineCreateHandler::startPreview()
{
    EntityBase* loaded = EntityBase::createFromXmlFile(appFilePathLocal8(profilePath.c_str()));
    auto* profile = dynamic_cast<BezierCurveLine2d*>(loaded);
    if (!profile) {
        // A file that holds some other entity still produced an object; it has to be destroyed
        // here, as nothing else refers to it.
        if (loaded)
            loaded->destroy();
        writeLog("moulding tool: %s holds no profile curve", profilePath.c_str());
        return false;
    }
    auto* line = new HomeDecorateLine(profile);
    line->setPreview(true);
    auto* material = new RenderMaterial;
    const Ogre::MaterialPtr preset = Ogre::MaterialManager::getSingleton().getByName(
        materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // Without the preset the material keeps its default values and the tool still works.
    if (preset)
        readFromEngineMaterial(*material, preset);
    material->classDefinition()->findField("orginalName")->value<QString>(material) = QStringLiteral("decorate_line");
    line->setMaterial(material);
    line->setHeight(line->getProfileHeight());
    m_preview = line;
    // A click records nothing until a mouse move has put the new line on a face.
    m_placed = false;
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(line);
    return true;
}

void DecorateLineCreateHandler::dropPreview()
{
    // mousePressed clears m_preview after recording, so a finished moulding is not destroyed here.
    if (HomeDecorateLine* line = m_preview.get())
        line->destroy();
    m_preview = nullptr;
    m_placed = false;
}

void DecorateLineCreateHandler::deactivate()
{
    WithButton3DViewHandler::deactivate();
    dropPreview();
}

// Scales u by the picture's height over its width: a picture 512 wide and 256 high gives 0.5.
// Without a known picture size u is 1.
void DecorateLineCreateHandler::adaptTextureAspect(HomeDecorateLine& line)
{
    RenderMaterial* material = line.material();
    if (!material)
        return;
    float u = 1;
    // From the picture's header: its texture may still be on its way.
    if (const std::optional<PictureSize> picture = texturePictureSize(material->diffuse()))
        u = static_cast<float>(picture->height) / static_cast<float>(picture->width);
    material->setUvScale(u, 1);
}

void DecorateLineCreateHandler::placeOnWall(HomeDecorateLine& line, HomeWall& wall, int face, const Box3d& box,
                                            const Ogre::Vector3& hit)
{
    const Ogre::Vector3 local = box.toFaceLocal(face, hit);
    // The line's present relyEdge goes in and the resulting one is stored below, so each placement
    // builds on the edge chosen by the last.
    const auto placement = placeMouldingOnWall(wall, face, {local.x, local.y}, box.faceSize(face).y, line.relyEdge(),
                                               breakAtDoors);
    // With no placement the line keeps its last position and m_placed its value, so a click can
    // still record the previous spot.
    if (!placement)
        return;
    line.setAttachEntity(&wall, face);
    line.setScalarField("relyEdge", placement->relyEdge, true);
    line.setScalarField("headAngle1", placement->headAngle1);
    line.setScalarField("headAngle0", placement->headAngle0);
    line.setLength(placement->length);
    adaptTextureAspect(line);
    line.setLocalPos(placement->localPos);
    m_placed = true;
}

// Goes from the mouse ray to the node hit, its object, the entity, that entity's box and the face.
// When a step finds nothing, the preview stays where it was. The move is consumed in every case.
bool DecorateLineCreateHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    HomeDecorateLine* line = m_preview.get();
    auto* scene = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    if (!line || !scene || !ViewGlobals::prober)
        return true;
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    Ogre::Vector3 hit;
    Ogre::SceneNode* node = ViewGlobals::prober->probe(ray, kCarrierProbeMask, &hit);
    Ogre::AxisAlignedBox bounds;
    ObjectBase3d* object = node ? scene->findObjectByNode(node, bounds) : nullptr;
    HomeEntityBase* carrier = object ? object->entity() : nullptr;
    auto* boxed = carrier ? static_cast<IBox3dEntity*>(carrier->queryInterface(Box3dEntityId)) : nullptr;
    if (!boxed)
        return true;
    const Box3d box = boxed->box3d();
    // The face comes from the ray against the box, while the hit point comes from the probe; a
    // negative face means that the ray picked none.
    const int face = box.pickFace(ray.getOrigin(), ray.getDirection());
    if (face < 0)
        return true;
    if (auto* wall = dynamic_cast<HomeWall*>(carrier); wall && (face == 2 || face == 3)) {
        placeOnWall(*line, *wall, face, box, hit);
        return true;
    }
    // Any other face: the moulding spans it whole.
    line->setAttachEntity(carrier, face);
    line->setLength(box.faceSize(face).x);
    adaptTextureAspect(*line);
    const Ogre::Vector3 local = box.toFaceLocal(face, hit);
    const float h = box.faceSize(face).y;
    float fy = local.y;
    // On a face 2.8 high, a hit at 2.7 is 0.1 from the top and snaps to 2.8 with relyEdge 1; a hit
    // at 0.1 snaps to 0 with relyEdge 0. A hit at 1.4 stays there and relyEdge keeps its earlier
    // value. The top is tested first, so it wins on a face too low to keep the two zones apart.
    if (h - fy < kEdgeSnap) {
        line->setScalarField("relyEdge", 1, true);
        fy = h;
    } else if (fy < kEdgeSnap) {
        line->setScalarField("relyEdge", 0, true);
        fy = 0;
    }
    line->setLocalPos(Ogre::Vector3(0, fy, 0));
    m_placed = true;
    return true;
}

bool DecorateLineCreateHandler::mousePressed(View3DMouseEvent* event, IView3D*)
{
    HomeDecorateLine* line = m_preview.get();
    // Returning false leaves the click to other handlers while there is nothing placed to record.
    if (event->button != View3DLeftButton || !line || !m_placed)
        return false;
    line->setPreview(false);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CreateEntityCommand(line, false));
    // The recorded line must no longer count as the preview, or dropPreview would destroy it if
    // the next startPreview failed.
    m_preview = nullptr;
    startPreview();
    return true;
}
