/*
 * Places a rotate and a properties button by the single selected entity and turns the entity while
 * the rotate button is dragged. A selection change ends a running drag, finds the rotatable
 * interface and ties the button positions to the entity's geometry signal. The press stores the
 * start rotation and prepares a command, the moves set the rotation from that start, and the
 * release pushes the command if the rotation differs. The transforming signal brackets the drag
 * and fades both buttons for its duration.
 */
#include "plan2d/tools/RotateObjectHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/Files.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/PropertyWidgetRefresh.h"
#include "foundation/geometry/Angles.h"
#include "plan2d/IView2D.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/IPropertyManager.h"
#include "plan2d/items/QGraphicsPixmapButton.h"

#include <QMouseEvent>
#include <QPixmap>

namespace {

// The button starts hidden; onSelectionChanged shows it when the selected entity calls for it.
QGraphicsPixmapButton* makeButton(const char* picture, QGraphicsScene* scene)
{
    auto* button = new QGraphicsPixmapButton(QPixmap(appFilePath(picture)), nullptr, scene);
    button->setTransformationMode(Qt::SmoothTransformation);
    button->hide();
    return button;
}

} // namespace

RotateObjectHandler::RotateObjectHandler()
    : m_editor(IObjectEditor::service()),
      m_selectionConnection(m_editor->selectionChanged, {this, &RotateObjectHandler::onSelectionChanged}),
      m_transformingConnection(m_editor->transforming, {this, &RotateObjectHandler::onTransforming})
{
}

RotateObjectHandler::~RotateObjectHandler() = default;

void RotateObjectHandler::activate()
{
    QGraphicsScene* scene = registeredPlanScene();
    // Both buttons are made together, so testing this one answers for the pair here and in the
    // methods below.
    if (m_rotateButton || !scene)
        return;
    m_rotateButton = makeButton("/icon/rotate.png", scene);
    m_propertiesButton = makeButton("/icon/properties.png", scene);
}

void RotateObjectHandler::onSelectionChanged(IObjectEditor* editor)
{
    // The drag has to end while m_rotatable still belongs to it, before it is cleared below.
    if (m_dragging)
        abandonDrag();
    m_geometryConnection.reset();
    m_rotatable = nullptr;
    if (!m_rotateButton)
        return;
    m_rotateButton->hide();
    m_propertiesButton->hide();
    if (editor->selectionSize() != 1)
        return;
    HomeEntityBase* entity = editor->firstSelected();
    // Connected even when the entity cannot turn, because the properties button has to follow it
    // as well.
    m_geometryConnection = std::make_unique<SignalSafer<void(HomeEntityBase*)>>(
        entity->geometryChanged, SignalSafer<void(HomeEntityBase*)>::Slot(this, &RotateObjectHandler::placeButtons));
    m_geometryConnection->bind(entity);
    m_rotatable = static_cast<IRotatableEntity*>(entity->queryInterface(RotatableEntityId));
    if (m_rotatable)
        m_rotateButton->show();
    // Without a property manager there is no panel to open.
    IPropertyManager* popup = IPropertyManager::service();
    if (popup && !popup->isAutoShowProperties())
        m_propertiesButton->show();
    placeButtons(entity);
}

// Works out both places in the entity's own frame and then turns them into the plan, so the
// buttons keep their place beside a turned entity. For a box whose lower left corner is (-1,
// -0.5), they stand at local y of about -1.014, with x at -1 and about -0.571. A hidden button is
// moved too.
void RotateObjectHandler::placeButtons(HomeEntityBase* entity)
{
    const OrientedRect2d bounds = entity->bounds();
    const Box2d& box = bounds.localBox();
    const double y = box.min.y - kButtonDrop;
    const qreal angle = bounds.axis().angle();
    const auto place = [&](QGraphicsPixmapButton* button, double x) {
        const Vector2 world = bounds.origin() + bounds.axis().fromLocal(static_cast<float>(x), static_cast<float>(y));
        button->setPos(world.x * PlanStyle::kSceneScale, world.y * PlanStyle::kSceneScale + 0.5);
        button->setRotation(angle);
    };
    place(m_rotateButton, box.min.x);
    place(m_propertiesButton, box.min.x + kButtonSpacing);
}

bool RotateObjectHandler::isOver(const QGraphicsPixmapButton* button, const Vector2& scenePoint) const
{
    return button && button->isVisible() && containsInItemFrame(button, button->boundingRect(), scenePoint);
}

bool RotateObjectHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    m_dragging = false;
    if (event->button() != Qt::LeftButton)
        return false;
    const Vector2 s = view->mapToScene(event);
    // isOver is false for a hidden button, so an entity that cannot turn falls through to the
    // properties button.
    if (m_rotatable && isOver(m_rotateButton, s)) {
        m_startRotation = m_rotatable->rotation();
        m_pressPixel = event->pos();
        m_pendingCommand = std::make_unique<EntityTransformCommand>(nullptr, nullptr, m_rotatable);
        m_dragging = true;
        m_editor->transforming.emit(true);
        return true;
    }
    if (isOver(m_propertiesButton, s)) {
        m_editor->updatePropertyPopup();
        if (IPropertyManager* popup = IPropertyManager::service())
            popup->showPropertiesPanel();
        return true;
    }
    return false;
}

bool RotateObjectHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    if (m_dragging) {
        const Vector2 c = m_rotatable->rotationCenter();
        // The turn is the angle from the press point to the pointer, seen from the rotation
        // centre. A start of 30 degrees, with the press at 0 and the pointer at 90, gives 120.
        // Starting from the press each time keeps rounding errors from adding up.
        Vector2 a = view->mapToWorld(event) - c;
        Vector2 b = view->mapToWorld(m_pressPixel) - c;
        a.normalise();
        b.normalise();
        float r = normalizeAngle360(m_startRotation + a.angle() - b.angle());
        // Adding half a step before the cut rounds to the nearest step: 70 gives 92.5 / 45, cut to
        // 2, so 90 degrees; 60 gives 82.5 / 45, cut to 1, so 45. This works because r is not
        // negative.
        if (event->modifiers() & Qt::ShiftModifier)
            r = static_cast<float>(static_cast<int>((r + kSnapDegrees / 2.0f) / kSnapDegrees) * kSnapDegrees);
        m_rotatable->setRotation(r);
        return true;
    }
    // Hovering only: a drag of another child (a rubber band, an object) that crosses the
    // buttons must keep getting its moves.
    if (event->buttons() != Qt::NoButton)
        return false;
    const Vector2 s = view->mapToScene(event);
    if (isOver(m_rotateButton, s) || isOver(m_propertiesButton, s)) {
        m_editor->hideHover();
        return true;
    }
    return false;
}

bool RotateObjectHandler::mouseReleased(QMouseEvent* event, IView2D*)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return false;
    // Recorded when the rotation changed: a Shift snap can turn the entity even when the
    // pointer comes back to the press pixel.
    ICommandManager* commands = ICommandManager::service();
    if (m_rotatable->rotation() != m_startRotation && commands)
        commands->push(m_pendingCommand.release());
    // Drops the command if it was not pushed, as when the entity was turned back to its start.
    m_pendingCommand.reset();
    m_dragging = false;
    m_editor->transforming.emit(false);
    refreshPropertyWidget();
    return true;
}

void RotateObjectHandler::abandonDrag()
{
    m_dragging = false;
    m_pendingCommand.reset();
    // Without this signal the buttons would stay faded after an abandoned drag.
    m_editor->transforming.emit(false);
}

void RotateObjectHandler::onTransforming(bool on)
{
    const qreal opacity = on ? IObjectEditor::kFadedAlpha : 1.0;
    if (m_rotateButton) {
        m_rotateButton->setOpacity(opacity);
        m_propertiesButton->setOpacity(opacity);
    }
}
