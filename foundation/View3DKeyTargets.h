#pragma once

struct View3DKeyEvent;

// Where the 3D view service sends key presses that no 3D handler consumed. The 3D selection
// and the editor application implement these and register under the identifiers below, so
// the engine reaches them without knowing their classes, and neither needs the engine.

// The 3D selection service: an unconsumed Delete without modifiers deletes the selection.
class I3DSelectionDeleter {
public:
    static constexpr const char* serviceId = "WVVV9d6GlZb=";
    virtual ~I3DSelectionDeleter() = default;
    virtual void deleteSelected() = 0;
};

// The editor application: every other unconsumed key may be a menu shortcut.
class IViewKeyForwarder {
public:
    static constexpr const char* serviceId = "0VgqhJVVfsi=";
    virtual ~IViewKeyForwarder() = default;
    virtual void forwardViewKey(View3DKeyEvent* event) = 0;
};
