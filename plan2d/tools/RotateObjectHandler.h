#pragma once

#include "foundation/PendingCommand.h"
#include "foundation/SignalSafer.h"
#include "foundation/WeakRef.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2DEventHandler.h"

#include <QPoint>
#include <memory>

class EntityTransformCommand;
class HomeEntityBase;
class IRotatableEntity;
class QGraphicsPixmapButton;

// The rotate button below a single selected entity that can turn, and the properties
// button beside it when the property panel does not open by itself. Dragging the rotate
// button turns the entity about its rotation centre (Shift: in steps of 45 degrees); the
// drag becomes one undo step when it changed the rotation. A child of the select tool; the
// object editor must be registered before it is made.
class RotateObjectHandler : public IView2DEventHandler {
public:
    // Below the lower edge of the entity's box (metres).
    static constexpr double kButtonDrop = 0.5142857142857148;
    // The properties button follows the rotate button along the entity's x axis (metres).
    static constexpr double kButtonSpacing = 0.428571428571429;
    static constexpr int kSnapDegrees = 45;

    RotateObjectHandler();
    ~RotateObjectHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // Makes the buttons in the plan scene the first time.
    void activate() override;

    QGraphicsPixmapButton* rotateButton() const { return m_rotateButton; }
    QGraphicsPixmapButton* propertiesButton() const { return m_propertiesButton; }
    bool isDragging() const { return m_dragging; }

private:
    void onSelectionChanged(IObjectEditor* editor);
    void onTransforming(bool on);
    void placeButtons(HomeEntityBase* entity);
    bool isOver(const QGraphicsPixmapButton* button, const Vector2& scenePoint) const;
    // Ends a drag without recording it (the entity went away under it).
    void abandonDrag();

    IObjectEditor* m_editor;
    QGraphicsPixmapButton* m_rotateButton = nullptr;
    QGraphicsPixmapButton* m_propertiesButton = nullptr;
    std::unique_ptr<SignalSafer<void(HomeEntityBase*)>> m_geometryConnection;
    IRotatableEntity* m_rotatable = nullptr;
    float m_startRotation = 0;
    QPoint m_pressPixel;
    PendingCommand<EntityTransformCommand> m_pendingCommand;
    bool m_dragging = false;
    SignalSafer<void(IObjectEditor*)> m_selectionConnection;
    SignalSafer<void(bool)> m_transformingConnection;
};
