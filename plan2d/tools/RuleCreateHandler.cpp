/*
 * Creates dimension rules in two modes that Space switches between. In spacing mode a press on a
 * marked side starts a rule, moves carry its far end to another entity's side or the bare pointer,
 * and a second press keeps it. In size mode moving near an edge already builds the rule for that
 * edge, and one press keeps it. Moves set the hover state (m_hovered, m_nearSide, m_measureAxis)
 * that the press reads, so a press counts only after a move. m_rule holds the unplaced preview and
 * is let go once the rule is placed.
 */
#include "plan2d/tools/RuleCreateHandler.h"

#include "document/home/HomeDocument.h"
#include "document/contents/HomeRule.h"
#include "document/home/I2DSceneManager.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/tools/EntityPlacement.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace {

constexpr float kScale = PlanStyle::kSceneScale;
constexpr qreal kBoxZ = 10001;
constexpr qreal kSideLineZ = 10002;

// The two tips read "object length and width" and "object spacing, press Space to switch modes".
QString sizeTip()
{
    return QStringLiteral("物体长宽");
}

// One wording, whether the mode came with the tool or with Space.
QString spacingTip()
{
    return QStringLiteral("物件间距，按空格键切换模式");
}

void addToDocument(HomeEntityBase* entity)
{
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(entity);
}

} // namespace

RuleCreateHandler::RuleCreateHandler() = default;

RuleCreateHandler::~RuleCreateHandler() = default;

HomeEntityBase* RuleCreateHandler::hovered() const
{
    return m_hovered.get();
}

HomeRule* RuleCreateHandler::rule() const
{
    return m_rule.get();
}

// Boxes the entity's corners along the given axis, with the plan's origin as the frame's origin.
// An entity of 2 by 1 turned by 90 degrees comes out as 1 by 2 for the axis (1, 0).
OrientedRect2d RuleCreateHandler::entityBox(const HomeEntityBase* entity, const Vector2& axis)
{
    Vector2 corners[4];
    entity->selectionBounds().corners(corners[0], corners[1], corners[2], corners[3]);
    Box2d local;
    for (const Vector2& corner : corners)
        local.merge(axis.toLocal(corner.x, corner.y));
    return OrientedRect2d(local, axis, Vector2(0, 0));
}

void RuleCreateHandler::ensureOverlays()
{
    QGraphicsScene* scene = registeredPlanScene();
    // The items belong to one scene, so they are made again when the registered scene is another
    // one.
    if (!scene || scene == m_overlayScene)
        return;
    m_overlayScene = scene;

    m_boxItem = scene->addRect(QRectF(), framePen(QColor(255, 0, 0, 255), 1), Qt::NoBrush);
    m_boxItem->setZValue(kBoxZ);
    m_boxItem->hide();

    m_sideLine = scene->addLine(QLineF(), framePen(QColor(0, 153, 255, 255), 2));
    m_sideLine->setZValue(kSideLineZ);
    m_sideLine->hide();
}

void RuleCreateHandler::activate()
{
    ensureOverlays();
    // Makes a press wait for a move, since hover data from the last use no longer fits the
    // pointer.
    m_pointerSeen = false;
}

void RuleCreateHandler::deactivate()
{
    WithButtonViewHandler::deactivate();
    if (m_overlayScene) {
        m_boxItem->hide();
        m_sideLine->hide();
    }
}

void RuleCreateHandler::drawBox(const OrientedRect2d& box)
{
    if (!m_overlayScene)
        return;
    const Box2d& local = box.localBox();
    const Vector2 size = local.size();
    m_boxItem->setPos(box.origin().toScenePoint());
    m_boxItem->setRotation(box.axis().angle());
    // In x the frame is widened to whole units and a margin: a left edge at 10.3 with a width of
    // 20.2 is drawn from 9.5 with a width of 22.
    m_boxItem->setRect(std::floor(local.min.x * kScale) - 0.5, local.min.y * kScale, std::ceil(size.x * kScale) + 1,
                       std::ceil(size.y * kScale));
    m_boxItem->show();
}

void RuleCreateHandler::showSideLine(const Vector2& from, const Vector2& to)
{
    if (!m_overlayScene)
        return;
    m_sideLine->setLine(QLineF(from.toScenePoint(), to.toScenePoint()));
    m_sideLine->show();
}

void RuleCreateHandler::markSide(const OrientedRect2d& box, const Vector2& w)
{
    const Box2d& b = box.localBox();
    const Vector2 l = box.toLocal(w);
    const float dMin = l.x - b.min.x;
    const float dMax = l.x - b.max.x;
    const bool nearMin = std::fabs(dMin) < kSideTolerance;
    const bool nearMax = std::fabs(dMax) < kSideTolerance;
    float sideX = 0;
    // On a narrow box both sides can be in reach, and the nearer one wins: 0.07 from the low side
    // and 0.03 from the high side marks the high side. m_nearSide becomes 1 for low, 0 for high
    // and -1 for neither; the rule's anchors take the same numbers.
    if (nearMin && !(nearMax && dMin > std::fabs(dMax))) {
        sideX = b.min.x;
        m_nearSide = 1;
    } else if (nearMax) {
        sideX = b.max.x;
        m_nearSide = 0;
    } else {
        m_nearSide = -1;
        if (m_overlayScene)
            m_sideLine->hide();
        return;
    }
    // A metre of the side, centred on its middle.
    const float middle = (b.min.y + b.max.y) / 2;
    showSideLine(box.toPlan(Vector2(sideX, middle - 0.5f)), box.toPlan(Vector2(sideX, middle + 0.5f)));
}

void RuleCreateHandler::hoverEntity(HomeEntityBase* entity, const Vector2& axis, const Vector2& w)
{
    const OrientedRect2d box = entityBox(entity, axis);
    drawBox(box);
    m_hovered = entity;
    markSide(box, w);
}

bool RuleCreateHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    ensureOverlays();
    m_pointerSeen = true;
    const Vector2 w = view->mapToWorld(event);
    I2DSceneManager* pickSet = I2DSceneManager::service();
    HomeEntityBase* entity = pickSet ? pickSet->pick(w, kPickMask) : nullptr;
    // Cleared on every move and set again by hoverEntity, so a press cannot use an entity the
    // pointer has left. In size mode it stays null.
    m_hovered = nullptr;
    if (m_mode == SpacingMode) {
        moveInSpacingMode(entity, w);
        view->setTipText(spacingTip());
    } else {
        moveInSizeMode(entity, w);
        view->setTipText(sizeTip());
    }
    return true;
}

void RuleCreateHandler::moveInSpacingMode(HomeEntityBase* entity, const Vector2& w)
{
    HomeRule* rule = m_rule.get();
    if (!entity) {
        m_nearSide = -1;
        if (m_overlayScene) {
            m_boxItem->hide();
            m_sideLine->hide();
        }
    } else if (!rule) {
        // The long side of the entity is measured first; the other axis when the pointer is
        // near neither of its ends.
        const Vector2 size = entityBox(entity, Vector2(1, 0)).size();
        m_measureAxis = size.x > size.y ? Vector2(1, 0) : Vector2(0, 1);
        hoverEntity(entity, m_measureAxis, w);
        if (m_nearSide == -1) {
            // Swapping the components turns (1, 0) into (0, 1) and back.
            m_measureAxis = Vector2(m_measureAxis.y, m_measureAxis.x);
            hoverEntity(entity, m_measureAxis, w);
        }
    } else {
        // The first press fixed the axis, so the second entity is measured along it whatever its
        // own long side is.
        hoverEntity(entity, m_measureAxis, w);
    }

    if (!rule)
        return;
    HomeEntityBase* hovered = m_hovered.get();
    if (hovered && m_nearSide != -1) {
        rule->setAnchor1(hovered, m_nearSide);
    } else {
        // Away from a side the far end lets go of its entity and follows the pointer, while the
        // first end is kept.
        rule->setAnchor1(nullptr, -1);
        rule->setWorldPoints(rule->worldPoint0(), w);
    }
    rule->updateWorldPoints();
}

void RuleCreateHandler::moveInSizeMode(HomeEntityBase* entity, const Vector2& w)
{
    if (m_overlayScene)
        m_sideLine->hide();
    if (!entity) {
        hideRule();
        return;
    }
    const OrientedRect2d s = entity->selectionBounds();
    const Box2d& b = s.localBox();
    const Vector2 l = s.toLocal(w);
    enum Edge { None, Left, Right, Top, Bottom };
    Edge edge = None;
    // The first match counts, so near a corner the left or right side wins over top and bottom.
    if (std::fabs(l.x - b.min.x) < kSideTolerance)
        edge = Left;
    else if (std::fabs(l.x - b.max.x) < kSideTolerance)
        edge = Right;
    else if (std::fabs(l.y - b.max.y) < kSideTolerance)
        edge = Top;
    else if (std::fabs(l.y - b.min.y) < kSideTolerance)
        edge = Bottom;
    if (edge == None) {
        hideRule();
        return;
    }

    HomeRule* rule = m_rule.get();
    if (!rule) {
        rule = newPreviewRule();
        addToDocument(rule);
    }
    // Both ends hold the same entity, on its two opposite sides; the direction chosen below
    // decides whether the width or the height is measured.
    rule->setAnchor0(entity, 1);
    rule->setAnchor1(entity, 0);
    Vector2 c0, c1, c2, c3;
    s.corners(c0, c1, c2, c3);
    const Vector2 size = b.size();
    // Top and bottom measure along the entity's axis, left and right across it. The offset is 1
    // for top and left and passes the whole box for the others: an entity 2 wide and 3 high gets
    // -4 at the bottom and -3 at the right.
    switch (edge) {
    case Top:
        rule->setDirection(s.axis());
        showSideLine(c3, c2);
        rule->setVPosition(1);
        break;
    case Bottom:
        rule->setDirection(s.axis());
        showSideLine(c1, c0);
        rule->setVPosition(-size.y - 1);
        break;
    case Right:
        rule->setDirection(s.axis().perpendicular());
        showSideLine(c3, c1);
        rule->setVPosition(-size.x - 1);
        break;
    default:
        rule->setDirection(s.axis().perpendicular());
        showSideLine(c2, c0);
        rule->setVPosition(1);
        break;
    }
    rule->updateWorldPoints();
    // Shows the rule again after hideRule, which may have hidden it on an earlier move.
    rule->setVisible(true, false);
}

HomeRule* RuleCreateHandler::newPreviewRule()
{
    auto* rule = new HomeRule;
    rule->highlighted = true;
    rule->setPreview(true);
    m_rule = rule;
    return rule;
}

// The rule is hidden, not destroyed, so the next edge can reuse it; mousePressed checks the
// visibility before keeping it.
void RuleCreateHandler::hideRule()
{
    if (HomeRule* rule = m_rule.get())
        rule->setVisible(false, false);
}

void RuleCreateHandler::destroyRule()
{
    // Ends an unplaced preview; with m_rule null, the next move or press starts afresh.
    if (HomeRule* rule = m_rule.get())
        rule->destroy();
    m_rule = nullptr;
}

bool RuleCreateHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    if (event->button() == Qt::LeftButton && m_pointerSeen) {
        HomeRule* rule = m_rule.get();
        if (rule) {
            // Away from every edge the size mode's rule is hidden: nothing to keep.
            if (rule->isVisible(false)) {
                // The preview highlight goes before the rule is placed, as it is kept from here
                // on.
                rule->highlighted = false;
                rule->updateWorldPoints();
                // Saved with the design: a step of the history like every placed entity.
                placePreviewEntity(rule);
                // Letting go keeps later moves, a right press or Space from changing or destroying
                // the placed rule.
                m_rule = nullptr;
            }
        } else if (m_mode == SpacingMode && m_hovered && m_nearSide != -1) {
            rule = newPreviewRule();
            rule->setDirection(m_measureAxis);
            rule->setAnchor0(m_hovered.get(), m_nearSide);
            // The second end starts at the pointer, with no entity, until a move finds a side for
            // it.
            rule->setWorldPoints(rule->worldPoint0(), view->mapToWorld(event));
            rule->updateWorldPoints();
            addToDocument(rule);
        }
    } else if (event->button() == Qt::RightButton && m_rule) {
        destroyRule();
        // In spacing mode a right press with a rule under way is used up by cancelling it. Without
        // a rule, or in size mode, the press goes on to the base class.
        if (m_mode == SpacingMode)
            return true;
    }
    return WithButtonViewHandler::mousePressed(event, view);
}

bool RuleCreateHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    if (event->key() != Qt::Key_Space)
        return WithButtonViewHandler::keyPressed(event, view);
    // The modes anchor a rule differently, so an unplaced one is not carried over.
    destroyRule();
    m_mode = m_mode == SpacingMode ? SizeMode : SpacingMode;
    view->setTipText(m_mode == SpacingMode ? spacingTip() : sizeTip());
    return true;
}
