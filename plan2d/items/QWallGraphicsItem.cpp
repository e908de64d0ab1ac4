/*
 * Draws a wall's outline and body and keeps an item for each of its doors and windows.
 * updateFromEntity turns the wall's geometry into cached lines, a body rectangle and bounds in the
 * wall's frame; boundingRect, filledArea and paint only read that cache. Openings come from the
 * wall's list at construction and from its attachmentAdded signal later. They hang under one group
 * that follows the wall's offset, so that their y = 0 is the body's centre line.
 */
#include "plan2d/items/QWallGraphicsItem.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QWallDoorGraphicsItem.h"
#include "plan2d/items/QWallWndGraphicsItem.h"

#include <QBrush>
#include <QGraphicsItemGroup>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// An end cap shows at a free end and where the wall continues straight on with at most one
// side joined; it hides where walls of the other axis close the end.
bool endCapVisible(int joint)
{
    // The low two bits tell the joined sides. Joint 0 shows the cap and 1 hides it; 9 shows it
    // again, as bit 8 outweighs a single joined side; 3 and 11 hide it, as both sides are joined.
    return ((joint & 3) == 0 || (joint & 8) != 0) && (joint & 3) != 3;
}

} // namespace

QWallGraphicsItem::QWallGraphicsItem(QGraphicsScene* scene, HomeWall* wall)
    : QBaseHomeGraphicsItem(nullptr, scene, wall), m_wall(wall)
{
    setFlag(ItemHasNoContents, false);
    connections().connect(wall->attachmentAdded, this, &QWallGraphicsItem::createOpeningItem, wall);
    for (WallAttachment* opening : wall->attachments())
        createOpeningItem(opening);
}

// Made with the first opening: most walls have none, and the scene visits every child item
// on each draw.
QGraphicsItemGroup* QWallGraphicsItem::openingGroup()
{
    if (!m_openingGroup) {
        m_openingGroup = new QGraphicsItemGroup(this);
        m_openingGroup->setFlag(ItemHasNoContents);
        m_openingGroup->setPos(0, m_wall->offset() * PlanStyle::kSceneScale);
    }
    return m_openingGroup;
}

void QWallGraphicsItem::createOpeningItem(WallAttachment* opening)
{
    // The new items are not stored here: the group, as their parent, owns them.
    switch (opening->typeId()) {
    case 2:
        new QWallDoorGraphicsItem(openingGroup(), scene(), m_wall, opening);
        break;
    case 3:
        new QWallWndGraphicsItem(openingGroup(), scene(), m_wall, opening);
        break;
    default:
        break;
    }
}

void QWallGraphicsItem::updateFromEntity()
{
    const float s = PlanStyle::kSceneScale;
    setPos(m_wall->position1().toScenePoint());
    const Vector2 along = m_wall->position2() - m_wall->position1();
    const float length = along.length() * s;
    // A wall of almost no length gives no direction to turn to. It has already moved to its
    // position, but its lines, body, bounds and rotation stay as they were.
    if (length < 0.001f)
        return;

    // A free wall keeps joint 0 at both ends, so both caps show. For other walls only the joint
    // codes are used; the four floats just receive the call's other results.
    int j0 = 0;
    int j1 = 0;
    if (m_wall->getDirection() != HomeWall::Free) {
        float tA, tB, oA, oB;
        j0 = m_wall->getEndJoint(HomeWall::Start, tA, tB, oA, oB);
        j1 = m_wall->getEndJoint(HomeWall::End, tA, tB, oA, oB);
    }
    // Qt needs this call before m_bounds changes, or the scene's index would keep the old bounds.
    prepareGeometryChange();
    for (int i = 0; i < 4; ++i) {
        Vector2 start;
        Vector2 end;
        m_wall->getFaceSegment(i, start, end);
        m_faces[i] = QLineF(start.x * s, start.y * s, end.x * s, end.y * s);
    }
    m_faceVisible[2] = endCapVisible(j0);
    m_faceVisible[3] = endCapVisible(j1);

    const float t = m_wall->thickness() * s;
    m_bodyRect = QRectF(0, m_wall->offset() * s - t / 2, length, t);
    m_bodyVisible = m_wall->isHeavy();
    // Asked for on every draw and index query; worked out once per layout.
    m_bounds = m_bodyVisible ? m_bodyRect : QRectF();
    // A face along x has height 0 but still extends the bounds, as Qt's union skips a rectangle
    // only when both its width and height are 0. Hidden caps are counted too.
    for (const QLineF& f : m_faces)
        m_bounds |= QRectF(f.p1(), f.p2()).normalized();
    update();
    setRotation(along.angle());
    // A group not made yet needs nothing here, since openingGroup reads the current offset when it
    // creates one.
    if (m_openingGroup)
        m_openingGroup->setPos(0, m_wall->offset() * s);
}

QPen QWallGraphicsItem::facePen()
{
    static const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    return pen;
}

QPen QWallGraphicsItem::bodyPen()
{
    static const QPen pen = PlanStyle::pen(Qt::black);
    return pen;
}

QRectF QWallGraphicsItem::boundingRect() const
{
    return m_bounds;
}

PlanFill::Filled QWallGraphicsItem::filledArea(const QTransform& toDevice)
{
    Filled drawn;
    if (m_bodyVisible) {
        // The body counts both as a filled area and, through addOutline, as strokes, because paint
        // draws it with a pen.
        drawn.outline = toDevice.map(QPolygonF(m_bodyRect));
        addOutline(drawn, m_bodyRect, toDevice);
    }
    for (int i = 0; i < 4; ++i) {
        if (m_faceVisible[i])
            drawn.strokes.push_back(toDevice.map(m_faces[i]));
    }
    // One width stands for all strokes, so the wider of the two pens is taken.
    drawn.strokeWidth = std::max(strokeWidth(facePen(), toDevice), strokeWidth(bodyPen(), toDevice));
    return drawn;
}

void QWallGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Leaves out only the wall's own body and faces; the opening items are painted separately.
    if (isLeftOut())
        return;
    if (m_bodyVisible) {
        painter->setPen(bodyPen());
        painter->setBrush(PlanStyle::lineColor());
        painter->drawRect(m_bodyRect);
    }
    // One call for the whole outline: a plan draws thousands of walls.
    QLineF lines[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        // Visible faces are packed to the front, so with one cap hidden count is 3 and the last
        // slot is not drawn.
        if (m_faceVisible[i])
            lines[count++] = m_faces[i];
    }
    painter->setPen(facePen());
    painter->drawLines(lines, count);
}
