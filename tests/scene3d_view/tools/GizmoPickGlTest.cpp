#include "scene3d_view/GizmoPictures.h"
#include "scene3d_view/GlGizmoFixture.h"

#include "render/engine/PictureFile.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"

#include <OgreViewport.h>
#include <QDir>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

const Ogre::ColourValue AxisColours[3] = {Ogre::ColourValue(1, 0, 0), Ogre::ColourValue(0, 1, 0),
                                          Ogre::ColourValue(0, 0, 1)};

// A gizmo tool bound to an object: its parts listed axis by axis, each drawn in its axis's
// colour, and the part that the last press took.
class Gizmo
{
public:
    virtual ~Gizmo() = default;
    virtual IView3DEventHandler& handler() = 0;
    virtual void bind(HomeObject* entity, PlacedObject3d* object) = 0;
    virtual std::vector<NativeMeshObject*> parts() const = 0;
    // -1 when the press took none.
    virtual int taken() const = 0;
    virtual int partsPerAxis() const { return 1; }
};

class MoveGizmo : public Gizmo
{
public:
    IView3DEventHandler& handler() override { return tool; }
    void bind(HomeObject* entity, PlacedObject3d* object) override { tool.setTarget(object, entity); }
    std::vector<NativeMeshObject*> parts() const override { return {tool.arrow(0), tool.arrow(1), tool.arrow(2)}; }
    int taken() const override
    {
        if (!tool.isDragging())
            return -1;
        const Ogre::Vector3& axis = tool.dragAxis();
        return axis.x != 0 ? 0 : axis.y != 0 ? 1 : 2;
    }

private:
    Move3DViewHandler tool;
};

class RotateGizmo : public Gizmo
{
public:
    IView3DEventHandler& handler() override { return tool; }
    void bind(HomeObject* entity, PlacedObject3d* object) override { tool.setTarget(entity, object); }
    std::vector<NativeMeshObject*> parts() const override { return {tool.ring(0), tool.ring(1), tool.ring(2)}; }
    int taken() const override { return tool.pickedRing() == Rotate3DViewHandler::NoRing ? -1 : tool.pickedRing(); }

private:
    Rotate3DViewHandler tool;
};

class ScaleGizmo : public Gizmo
{
public:
    IView3DEventHandler& handler() override { return tool; }
    void bind(HomeObject* entity, PlacedObject3d*) override { tool.setTarget(entity, entity); }
    std::vector<NativeMeshObject*> parts() const override { return tool.handles(); }
    int taken() const override { return tool.isDragging() ? tool.pickedPart() : -1; }
    int partsPerAxis() const override { return 2; }

private:
    Scale3DViewHandler tool;
};

// The axis whose colour the pixel shows nearly pure, or -1. The edge smoothing mixes a pixel on
// a part's edge with its neighbours, so that its colour no longer says what its middle shows.
int axisShown(const Ogre::Image& shot, int x, int y)
{
    const Ogre::ColourValue c = shot.getColourAt(size_t(x), size_t(y), 0);
    for (int axis = 0; axis < 3; ++axis) {
        const Ogre::ColourValue& a = AxisColours[axis];
        if (std::abs(c.r - a.r) < 0.15f && std::abs(c.g - a.g) < 0.15f && std::abs(c.b - a.b) < 0.15f)
            return axis;
    }
    return -1;
}

// Whether a pixel within `reach` of (x, y) shows another axis's colour: on the border of two
// parts the pixel's middle may lie on either, as the drawing rounds it, and the edge smoothing
// blurs the border's pixels into colours of neither part.
bool bordersAnotherAxis(const Ogre::Image& shot, int x, int y, int axis, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= int(shot.getWidth()) || ny >= int(shot.getHeight()))
                continue;
            const int other = axisShown(shot, nx, ny);
            if (other != -1 && other != axis)
                return true;
        }
    }
    return false;
}

// The 3D view as the picture samples it: the ray of a pixel passes through its middle, where
// the view decides what the pixel shows. The view itself sends a press through the pixel's
// top left corner, half a pixel off: a press there must take the part too, as a user presses
// what is drawn.
struct PixelMiddles : IView3D
{
    explicit PixelMiddles(IView3D* view) : view(view) {}
    Ogre::Ray cameraRayAt(int x, int y) override
    {
        const Ogre::Viewport* viewport = ViewGlobals::viewport;
        return ViewGlobals::camera->getCameraToViewportRay((float(x) + 0.5f) / float(viewport->getActualWidth()),
                                                          (float(y) + 0.5f) / float(viewport->getActualHeight()));
    }
    Ogre::Vector2 viewportPointAt(int x, int y) override { return view->viewportPointAt(x, y); }
    void takeKeyboard() override { view->takeKeyboard(); }
    IView3D* view;
};

// The object, turned so that the box's own axes are not the world's, seen from several sides.
// The move tool refuses an arrow that points within 18 degrees of the line of sight on purpose:
// it is not seen from above.
class GizmoPickGlTest : public GlGizmoFixture
{
protected:
    void SetUp() override
    {
        GlGizmoFixture::SetUp();
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        entity->setOrientation(Ogre::Quaternion(Ogre::Degree(20), Ogre::Vector3::UNIT_Z));
    }

    struct Pose
    {
        const char* name;
        Ogre::Vector3 eye;
    };

    // Presses every pixel of the picture that shows an axis colour, but for those on a border
    // with another axis's part, and counts, per part, the pixels it shows and those whose press
    // took another part or none. The part a pixel shows is the one of its colour; of two, the
    // one whose middle is nearer on screen.
    void pressEveryPartPixel(Gizmo& gizmo, const Ogre::Image& shot, bool pressCorners, std::vector<int>& shown,
                             std::vector<int>& wrong, std::vector<std::string>& firstWrong)
    {
        const std::vector<NativeMeshObject*> parts = gizmo.parts();
        std::vector<Ogre::Vector2> partMiddles;
        for (NativeMeshObject* part : parts)
            partMiddles.push_back(ViewGlobals::worldToScreen(part->worldBounds().getCenter()));
        PixelMiddles pixelMiddles(view);
        shown.assign(parts.size(), 0);
        wrong.assign(parts.size(), 0);
        firstWrong.assign(parts.size(), std::string());
        for (int y = 0; y < int(shot.getHeight()); ++y) {
            for (int x = 0; x < int(shot.getWidth()); ++x) {
                const int axis = axisShown(shot, x, y);
                if (axis == -1 || bordersAnotherAxis(shot, x, y, axis, 1))
                    continue;
                // Half a pixel off, the corner is pressed only where no other part lies nearby.
                const bool cornerToo = pressCorners && !bordersAnotherAxis(shot, x, y, axis, 2);
                int part = axis * gizmo.partsPerAxis();
                const Ogre::Vector2 pixel{float(x), float(y)};
                for (int other = part + 1; other < (axis + 1) * gizmo.partsPerAxis(); ++other) {
                    if (partMiddles[other].distance(pixel) < partMiddles[part].distance(pixel))
                        part = other;
                }
                ++shown[part];
                for (IView3D* through : {static_cast<IView3D*>(&pixelMiddles), static_cast<IView3D*>(view)}) {
                    if (through == view && !cornerToo)
                        continue;
                    View3DMouseEvent at = mouse(QPoint(x, y), View3DLeftButton);
                    gizmo.handler().mousePressed(&at, through);
                    const int taken = gizmo.taken();
                    gizmo.handler().mouseReleased(&at, through);
                    if (taken == part)
                        continue;
                    if (wrong[part]++ == 0) {
                        std::ostringstream text;
                        text << "(" << x << ", " << y << ") through its " << (through == view ? "corner" : "middle")
                             << " took " << taken;
                        firstWrong[part] = text.str();
                    }
                    break;
                }
            }
        }
    }
};

} // namespace

// What the user sees of a handle is where a press takes it: a press that misses goes on to the
// select tool, which selects whatever lies behind the gizmo.
TEST_F(GizmoPickGlTest, EveryPixelOfAPartTakesThatPart)
{
    const Ogre::Vector3 centre(0, 0, 0.5f);
    const Pose poses[] = {
        // Where the view starts, above the rooms.
        {"default", centre - Ogre::Vector3(0, 10, -7).normalisedCopy() * 8},
        {"steep", centre + Ogre::Vector3(-0.21f, -0.37f, 0.9f).normalisedCopy() * 7},
        {"front_left", Ogre::Vector3(-3, -6, 3.5f)},
        // Nearly level: the z ring shows almost edge-on.
        {"right_low", Ogre::Vector3(4.5f, 5, 1.6f)},
        {"behind_left", Ogre::Vector3(-4, 5, 5)},
        // Nine degrees off straight down: the height's handles point nearly at the eye.
        {"above", centre + Ogre::Vector3(-0.1f, -0.12f, 1).normalisedCopy() * 7},
    };
    struct Tool
    {
        const char* name;
        std::function<std::unique_ptr<Gizmo>()> make;
        bool fromAbove;
        // The rings cross one another, and half a pixel off a ring's edge may lie on a ring
        // the drawn one hides: they are pressed through the middles of their pixels only.
        bool pressCorners;
    };
    const Tool tools[] = {
        {"move", [] { return std::make_unique<MoveGizmo>(); }, false, true},
        {"rotate", [] { return std::make_unique<RotateGizmo>(); }, true, false},
        {"scale", [] { return std::make_unique<ScaleGizmo>(); }, true, true},
    };
    for (const Tool& tool : tools) {
        for (const Pose& pose : poses) {
            if (!tool.fromAbove && std::string(pose.name) == "above")
                continue;
            const std::string name = std::string(tool.name) + "_" + pose.name;
            SCOPED_TRACE(name);
            lookFrom(pose.eye, centre - pose.eye);
            // A tool of its own per picture: a press lights the part it takes.
            std::unique_ptr<Gizmo> gizmo = tool.make();
            service.setHandler(&gizmo->handler(), 1);
            gizmo->bind(entity, object);
            Ogre::Image shot = grabFrame();
            EXPECT_TRUE(savePicture(shot,
                                    HOMEDESIGN_ARTEFACT_DIR "/gizmo_pick_" + QString::fromStdString(name) + ".png"));

            std::vector<int> shown, wrong;
            std::vector<std::string> firstWrong;
            pressEveryPartPixel(*gizmo, shot, tool.pressCorners, shown, wrong, firstWrong);
            for (size_t part = 0; part < shown.size(); ++part) {
                EXPECT_GT(shown[part], 40) << "part " << part << " hardly shows";
                EXPECT_EQ(wrong[part], 0) << "part " << part << ": " << wrong[part] << " of " << shown[part]
                                          << " pixels took another part or none, first " << firstWrong[part];
            }
            service.setHandler(nullptr, 1);
        }
    }
}
