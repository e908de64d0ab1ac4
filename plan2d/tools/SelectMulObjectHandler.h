#pragma once

#include "foundation/SignalSafer.h"
#include "plan2d/IView2DEventHandler.h"

class I2DSceneManager;
class IObjectEditor;

// Click selection, a child of the select tool: a left click selects the entity under the
// pointer (Ctrl alone toggles it), and the hover frame follows the entity under the cursor.
// A press on an entity that is already selected passes on to the object move tool.
// The object editor and the pick set must be registered before it is made.
class SelectMulObjectHandler : public IView2DEventHandler {
public:
    SelectMulObjectHandler();

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    // Never consumed: later children see every move.
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // Leaving the select tool empties the selection and hides the hover frame.
    void deactivate() override;

    bool isTransformActive() const { return m_transformActive; }

private:
    void onTransforming(bool on) { m_transformActive = on; }

    IObjectEditor* m_editor;
    I2DSceneManager* m_pickSet;
    bool m_transformActive = false;
    SignalSafer<void(bool)> m_transformingConnection;
};
