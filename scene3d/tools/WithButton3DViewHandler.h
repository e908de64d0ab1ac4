#pragma once

#include "foundation/Signal.h"
#include "render/scene/IView3DEventHandler.h"

class QAbstractButton;

// Base of the 3D tools switched on and off by a checkable tool button. The button's state
// follows the tool: checked while it sits in its slot, unchecked when it leaves.
class WithButton3DViewHandler : public IView3DEventHandler
{
public:
    Signal<void()> deactivated;
    // Set by the creator; not owned.
    QAbstractButton* button = nullptr;
    int slot = 1;

    // Escape leaves the tool on the next tick, never inside the dispatch that delivered it.
    bool keyPressed(View3DKeyEvent* event, IView3D* view) override;
    void deactivate() override;
    ~WithButton3DViewHandler() override = default;

    void install();
    void uninstall();
    // Connected by the owner to the button's click, after Qt flipped its checked state.
    void onButtonToggled();
};
