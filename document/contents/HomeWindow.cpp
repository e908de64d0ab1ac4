/*
 * Builds a window's material list and keeps two frame pointers into it. The constructor and
 * loadXml both fill m_materials first and then call takeFrameMaterials, which points at entries 0
 * and 1 or at defaults held in m_fallbackMaterials. Code that rebuilds the list must call it
 * again, or the pointers would still refer to destroyed materials.
 */
#include "document/contents/HomeWindow.h"

#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/geometry/DesignRange.h"

#include <QColor>

namespace {
// Literals: every window's slots share the text of their names.
const QString& floatFace(int side)
{
    static const QString names[4] = {QStringLiteral("float_face_bottom"), QStringLiteral("float_face_top"),
                                     QStringLiteral("float_face_left"), QStringLiteral("float_face_right")};
    // There is no range check: side must be 0 to 3, as the constructor's loop gives it.
    return names[side];
}
}

HomeWindow::HomeWindow()
{
    m_width = 1.5f;
    m_height = 1.5f;
    m_vposition = 1.2f;
    markGeometryField("offset");
    // takeFrameMaterials goes by index and not by name, so these two must be pushed first and in
    // this order.
    m_materials.push_back(newSlotMaterial(QStringLiteral("frame")));
    m_materials.push_back(newSlotMaterial(QStringLiteral("piece_frame")));
    for (int side = 0; side < 4; ++side) {
        RenderMaterial* face = newSlotMaterial(floatFace(side));
        face->setDefaultTextures();
        m_materials.push_back(face);
    }
    m_materials.push_back(createGlassMaterial());
    takeFrameMaterials();
}

HomeWindow::~HomeWindow()
{
    destroyMaterials(m_fallbackMaterials);
}

void HomeWindow::declareFields(ClassDefinitionBase& d)
{
    WallAttachment::declareFields(d);
    d.addFloatField("offset", &HomeWindow::m_offset, kMaxDesignMagnitude);
}

RenderMaterial* HomeWindow::createGlassMaterial()
{
    RenderMaterial* glass = newSlotMaterial(QStringLiteral("glass"));
    RenderMaterial::staticClassDefinition().findField("color")->value<QColor>(glass) = QColor(0, 102, 38, 200);
    glass->setScalarField("isTransparent", 1, true);
    return glass;
}

OrientedRect2d HomeWindow::bounds() const
{
    OrientedRect2d rect = WallAttachment::bounds();
    // An empty rectangle stays empty; otherwise the offset alone would give it an extent.
    if (!rect.isEmpty())
        rect.extend(Vector2(0, m_offset));
    return rect;
}

void HomeWindow::loadXml(rapidxml::xml_node<>* element)
{
    destroyMaterials(m_materials);
    WallAttachment::loadXml(element);
    // The frames are the saved list's first two, before any glass is added behind them.
    takeFrameMaterials();
    if (!findMaterial(QStringLiteral("glass")))
        m_materials.push_back(createGlassMaterial());
}

void HomeWindow::takeFrameMaterials()
{
    // Defaults from an earlier call go first, so repeated loads do not pile them up.
    destroyMaterials(m_fallbackMaterials);
    const auto slot = [this](std::size_t index, const char* name) {
        if (index < m_materials.size())
            return m_materials[index];
        m_fallbackMaterials.push_back(newSlotMaterial(name));
        return m_fallbackMaterials.back();
    };
    // With one saved material, entry 0 comes from the list and entry 1 becomes a new default named
    // "piece_frame".
    m_frameMaterial = slot(0, "frame");
    m_pieceFrameMaterial = slot(1, "piece_frame");
}
