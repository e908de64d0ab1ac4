#pragma once

#include "render/scene/IView3DEventHandler.h"

#include <OgreVector.h>

#include <memory>
#include <vector>

class LineObject;
class NativeMeshObject;
class SkyBox;

// Moves the one camera of the 3D view from slot 0: turns it in place or around the
// selection's pivot, pans it, moves it with the wheel and flies it with W/A/S/D. It owns the
// ground grid, the axis marker at the origin and the sky. Speeds are read from the render
// settings on every event.
class CameraHandler : public IView3DEventHandler
{
public:
    CameraHandler();
    ~CameraHandler() override;
    CameraHandler(const CameraHandler&) = delete;
    CameraHandler& operator=(const CameraHandler&) = delete;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseReleased(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    // Moves the camera but never consumes, so the tools see the wheel too.
    bool wheelTurned(View3DMouseEvent* event, IView3D* view) override;
    bool keyPressed(View3DKeyEvent* event, IView3D* view) override;

    // One step of the keyboard flight; connected to the engine's frame signal while flying.
    void flightStep(float dt);

    float wheelFactor() const { return m_wheelFactor; }
    bool isFlying() const { return m_flying; }
    bool isOrbiting() const { return m_orbiting; }
    static float flightSpeed();
    const std::vector<NativeMeshObject*>& axisMarker() const { return m_axisMarker; }
    LineObject* grid() const { return m_grid; }
    SkyBox* sky() const { return m_sky; }

private:
    void onCaptureStateChanged(int state);
    void startRotate(int x, int y);
    void startPan(int x, int y);
    void rotateTo(int x, int y);
    void stopFlight();

    bool m_rotating = false;
    int m_lastX = 0;
    int m_lastY = 0;
    Ogre::Vector3 m_rotateDirection = Ogre::Vector3::UNIT_Y;
    Ogre::Vector3 m_panStart = Ogre::Vector3::ZERO;
    bool m_panning = false;
    std::vector<NativeMeshObject*> m_axisMarker;
    LineObject* m_grid = nullptr;
    float m_wheelFactor = 1.0f;
    bool m_orbiting = false;
    SkyBox* m_sky = nullptr;
    bool m_flying = false;
    bool m_rotated = false;
};

// What the engine calls to make the handler of slot 0 when its render window starts.
std::shared_ptr<IView3DEventHandler> createCameraHandler();
