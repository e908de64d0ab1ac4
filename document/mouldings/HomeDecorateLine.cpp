/*
 * Keeps a moulding's placement on its carrier's face, and owns the profile curve and material that
 * it saves and loads with itself. The carrier is only referenced: its box gives the face frame,
 * and its signals are passed on as the moulding's own geometry change or hide it. Loading takes
 * two steps: loadXml restores the fields, profile and material, then resolveReferences finds the
 * carrier or hides the moulding. Profile changes only mark the cached profile height as stale, and
 * the next getProfileHeight samples the curve again.
 */
#include "document/mouldings/HomeDecorateLine.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"

#include "foundation/Log.h"
#include "foundation/geometry/DesignRange.h"

#include <OgrePlane.h>
#include <algorithm>

namespace {

// Sampling tolerance of the profile, degrees.
constexpr float kProfileTolerance = 10.0f;
// Profile coordinates are hundredths of a metre.
constexpr float kProfileUnit = 0.01f;

// The child element `inner` of the child element `outer`, or null.
rapidxml::xml_node<>* nestedElement(rapidxml::xml_node<>* element, const char* outer, const char* inner)
{
    rapidxml::xml_node<>* holder = element->first_node(outer);
    return holder ? holder->first_node(inner) : nullptr;
}

rapidxml::xml_node<>* holderOf(rapidxml::xml_document<>& document, const char* name, EntityBase* object)
{
    // A null object still gets its empty holder. On loading, nestedElement then finds nothing
    // inside it and loadXml falls back to its default.
    rapidxml::xml_node<>* holder = document.allocate_node(rapidxml::node_element, name);
    if (object)
        holder->append_node(object->saveXml(document));
    return holder;
}

} // namespace

HomeDecorateLine::HomeDecorateLine(BezierCurveLine2d* profile)
    : m_attachEntity([this](SignalSaferGroup& group, HomeEntityBase* carrier) {
        group.connect(carrier->geometryChanged, this, &HomeDecorateLine::onCarrierMoved, carrier);
        group.connect(carrier->destroyed, this, &HomeDecorateLine::onCarrierDestroyed, carrier);
    })
{
    setLayerId(100);
    // These names must match the ones given in declareFields.
    markGeometryField("localPos");
    markGeometryField("length");
    markGeometryField("height");
    markGeometryField("rotate");
    setProfile(profile);
}

HomeDecorateLine::~HomeDecorateLine()
{
    if (m_profile)
        m_profile->destroy();
    if (m_material)
        m_material->destroy();
}

void HomeDecorateLine::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addIntField("attachFace", &HomeDecorateLine::m_attachFace, -1, 5);
    d.addIntField("relyEdge", &HomeDecorateLine::m_relyEdge, 0, 1);
    d.addFloatField("length", &HomeDecorateLine::m_length, kMaxDesignMagnitude);
    d.addVector3Field("localPos", &HomeDecorateLine::m_localPos, kMaxDesignMagnitude);
    d.addEntityRefField("attachEntity", &HomeDecorateLine::m_attachEntity);
    d.addFloatField("height", &HomeDecorateLine::m_height, kMaxDesignMagnitude);
    d.addFloatField("rotate", &HomeDecorateLine::m_rotate);
    d.addBoolField("castShadow", &HomeDecorateLine::m_castShadow);
    d.addFloatField("headAngle0", &HomeDecorateLine::m_headAngle0);
    d.addFloatField("headAngle1", &HomeDecorateLine::m_headAngle1);
}

void* HomeDecorateLine::queryInterface(int id)
{
    // The cast selects the interface base before the pointer becomes a void*. With several bases,
    // a plain `this` could carry the address of another base, and the caller's cast back from
    // void* would not correct it.
    if (id == MovableInPlaneEntityId || id == ResizableInPlaneEntityId)
        return static_cast<IResizableInPlaneEntity*>(this);
    return nullptr;
}

rapidxml::xml_node<>* HomeDecorateLine::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    element->append_node(holderOf(document, "shape", m_profile));
    element->append_node(holderOf(document, "material", m_material));
    return element;
}

void HomeDecorateLine::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    // Looked up by name, so that nothing of another class is ever made in their places.
    auto* profile = new BezierCurveLine2d;
    if (rapidxml::xml_node<>* saved = nestedElement(element, "shape", BezierCurveLine2d::staticClassName()))
        profile->loadXml(saved);
    else
        writeLog("moulding: no profile saved, given an empty one");
    setProfile(profile);

    RenderMaterial* material = nullptr;
    if (rapidxml::xml_node<>* saved = nestedElement(element, "material", RenderMaterial::staticClassName())) {
        material = new RenderMaterial;
        material->loadXml(saved);
    } else {
        material = newSlotMaterial(QStringLiteral("decorate_line"));
    }
    setMaterial(material);
}

void HomeDecorateLine::resolveReferences(const SaveIdMap& saveIds)
{
    // The references come first, since faceFrame reads the carrier they restore.
    resolveRefFields(saveIds);
    if (!faceFrame()) {
        // Something without a box (another moulding, the moulding itself) is no carrier; it
        // is not followed either, so that no two mouldings can echo each other's changes.
        writeLog("moulding: its carrier is gone, hidden");
        m_attachEntity.set(nullptr);
        setVisible(false, true);
    }
}

void HomeDecorateLine::setProfile(BezierCurveLine2d* profile)
{
    // The held profile is destroyed before the new one is stored, so the argument must not be the
    // profile already held. Null is accepted and leaves the moulding without a profile.
    if (m_profile)
        m_profile->destroy();
    m_profile = profile;
    // Without this, getProfileHeight would go on answering with the height of the profile just
    // destroyed.
    m_profileDirty = true;
    if (m_profile)
        m_profile->changed.connect(this, &HomeDecorateLine::onProfileChanged, 0.5f);
}

void HomeDecorateLine::setMaterial(RenderMaterial* material)
{
    // As with setProfile, passing the material already held would leave a pointer to a destroyed
    // object.
    if (m_material)
        m_material->destroy();
    m_material = material;
}

std::optional<FaceFrame> HomeDecorateLine::faceFrame() const
{
    HomeEntityBase* carrier = m_attachEntity.get();
    // queryInterface returns a void*, so the cast is right only because the id asked for is the
    // one of this interface.
    auto* box = carrier ? static_cast<IBox3dEntity*>(carrier->queryInterface(Box3dEntityId)) : nullptr;
    if (!box)
        return std::nullopt;
    return box->box3d().faceFrame(m_attachFace);
}

void HomeDecorateLine::setPositionInPlane(const Vector2& position)
{
    setVector3Field("localPos", Ogre::Vector3(position.x, position.y, m_localPos.z));
}

OrientedRect2d HomeDecorateLine::rectInPlane()
{
    getProfileHeight();
    Box2d local(Vector2(0, 0), Vector2(0, 0));
    // With length 2, height 0.1 and localPos (1, 2.5), the rectangle spans x from 1 to 3, and y
    // from 2.5 to 2.6 for relyEdge 0 or from 2.4 to 2.5 for relyEdge 1. Another value leaves it
    // empty.
    if (m_relyEdge == 0)
        local = Box2d(Vector2(0, 0), Vector2(m_length, m_height));
    else if (m_relyEdge == 1)
        local = Box2d(Vector2(0, -m_height), Vector2(m_length, 0));
    return OrientedRect2d(local, Vector2(1, 0), Vector2(m_localPos.x, m_localPos.y));
}

void HomeDecorateLine::setSizeInPlane(float width, float height)
{
    setScalarField("length", width);
    setScalarField("height", height);
}

void HomeDecorateLine::setAttachEntity(HomeEntityBase* entity, int face)
{
    m_attachEntity.set(entity);
    m_attachFace = face;
}

void HomeDecorateLine::setLocalPos(const Ogre::Vector3& localPos)
{
    m_localPos = localPos;
    // The member is written directly and not through the field setter, so the signal has to be
    // emitted here.
    geometryChanged.emit(this);
}

float HomeDecorateLine::getProfileHeight()
{
    if (!m_profileDirty)
        return m_profileHeight;
    std::vector<BezierSegment> segments;
    if (m_profile)
        m_profile->toSegments(segments);
    // The extent is measured on the sampled curve, because handles may lie well outside the shape
    // they bend.
    const std::vector<Vector2> polyline = BezierCurveLine2d::segmentsToPolyline(kProfileTolerance, segments);
    float highest = -10000.0f;
    float lowest = 10000.0f;
    for (const Vector2& p : polyline) {
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    // Heights from -3 to 5 give 8 * 0.01 = 0.08 metres. An empty polyline leaves both start values
    // untouched and would give -200, hence the separate 0.
    m_profileHeight = polyline.empty() ? 0.0f : (highest - lowest) * kProfileUnit;
    m_profileDirty = false;
    return m_profileHeight;
}
