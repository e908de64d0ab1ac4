#pragma once

#include "foundation/WeakRef.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <OgreVector.h>

#include <string>

class Box3d;
class HomeDecorateLine;
class HomeEntityBase;
class HomeWall;

// The 3D tool that draws a moulding: a preview moulding of the tool's profile follows the
// faces of walls and ceiling elements under the mouse, and a click records it and starts the
// next one. The skirting board tool stops its mouldings at doors.
class DecorateLineCreateHandler : public WithButton3DViewHandler
{
public:
    // The two mouldings the program offers; every place that arms a moulding tool sets it up
    // as one of these, so that they draw the same thing.
    enum class Kind { Skirting, Cornice };
    void configure(Kind kind);

    // The profile file relative to the program folder (begins with "/").
    std::string profilePath;
    // The engine material whose values a new moulding's material takes.
    std::string materialName;
    bool breakAtDoors = false;

    ~DecorateLineCreateHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    HomeDecorateLine* previewLine() const { return m_preview.get(); }
    bool isPlaced() const { return m_placed; }

private:
    // False, with a log line, when the profile cannot be read.
    bool startPreview();
    void dropPreview();
    void adaptTextureAspect(HomeDecorateLine& line);
    void placeOnWall(HomeDecorateLine& line, HomeWall& wall, int face, const Box3d& box, const Ogre::Vector3& hit);

    WeakRef<HomeDecorateLine> m_preview;
    bool m_placed = false;
};
