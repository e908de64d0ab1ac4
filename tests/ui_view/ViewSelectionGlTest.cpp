#include "RunningProgramFixture.h"

#include "document/contents/HomePillar.h"
#include "render/scene/SubtreeBounds.h"

#include <QMouseEvent>

#include <string>

namespace {

// The running program's 3D work area over the fixture design, with a pillar standing in the
// room: what a click in the view selects, and what the camera then turns around.
class ViewSelectionGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        auto* pillar = new HomePillar;
        pillar->setPosition(Vector2(1.5f, 2.0f));
        document()->addEntity(pillar);
        tick();
        ASSERT_NE(objectOf<HomePillar>(), nullptr);
    }

    static Ogre::Vector3 middleOf(ObjectBase3d* object)
    {
        return subtreeWorldBounds(object->sceneNode()).getCenter();
    }

    // Where the 3D view starts: above the rooms, looking down at them.
    static void startingCamera()
    {
        ViewGlobals::setCameraPosition(Ogre::Vector3(6.5f, -6.0f, 7.0f));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0.0f, 10.0f, -7.0f));
    }

    // True when the world point lies ahead of the camera and inside the view.
    bool inView(const Ogre::Vector3& point) const
    {
        if ((point - ViewGlobals::cameraPosition()).dotProduct(ViewGlobals::cameraDirection()) <= 0)
            return false;
        return view()->renderWidget()->rect().contains(screenPoint(point));
    }

    // An Alt + middle drag across the view by dx pixels, in steps as a hand moves.
    void altMiddleDrag(int dx)
    {
        QWidget* target = view()->renderWidget();
        const QPoint start = target->rect().center();
        QTest::mousePress(target, Qt::MiddleButton, Qt::AltModifier, start);
        constexpr int Steps = 12;
        for (int i = 1; i <= Steps; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx * i / Steps, 0)), Qt::NoButton,
                             Qt::MiddleButton, Qt::AltModifier);
            QApplication::sendEvent(target, &move);
        }
        QTest::mouseRelease(target, Qt::MiddleButton, Qt::AltModifier, start + QPoint(dx, 0));
    }
};

} // namespace

// In every mode that selects with a click, the camera's pivot goes to the middle of the object
// clicked, so that an Alt + middle drag turns the camera around the object, which stays where
// it shows instead of swinging out of the view.
TEST_F(ViewSelectionGlTest, TheCameraTurnsAroundTheObjectClicked)
{
    struct Kind {
        const char* name;
        ObjectBase3d* object;
        // A point of the object that faces the camera placed by lookAt.
        Ogre::Vector3 at;
    };
    const Kind kinds[] = {
        {"furniture", objectOf<HomeObject>(), boxCentre()},
        {"wall", objectOf<HomeWall>(), Ogre::Vector3(4.0f, 4.9f, 1.2f)},
        {"pillar", objectOf<HomePillar>(), Ogre::Vector3(1.5f, 1.8f, 1.2f)},
    };
    for (const char* mode : {"选取对象", "旋转", "缩放"}) {
        button(QString::fromUtf8(mode))->click();
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(mode) + " " + kind.name);
            ASSERT_NE(kind.object, nullptr);
            lookAt(kind.at);
            clickAt(kind.at);
            ASSERT_EQ(selection()->selected(), kind.object);
            const Ogre::Vector3 middle = middleOf(kind.object);
            ASSERT_TRUE(ViewGlobals::pivotValid());
            EXPECT_LT(ViewGlobals::pivot().distance(middle), 1e-3f) << ViewGlobals::pivot() << " " << middle;

            const QPoint before = screenPoint(middle);
            const Ogre::Vector3 looking = ViewGlobals::cameraDirection();
            // A third of a turn.
            altMiddleDrag(240);
            EXPECT_GT(ViewGlobals::cameraDirection().angleBetween(looking).valueDegrees(), 90.0f);
            EXPECT_TRUE(inView(middle));
            EXPECT_LE((screenPoint(middle) - before).manhattanLength(), 2);
        }
    }
}

// A click picks what the view shows. Where the view starts, above the ceilings, it looks down
// into a second room through that room's ceiling, which is not drawn from above (its faces look
// down): the furniture and the pillar moved into that room are what a click meets there. From
// inside the room the ceiling shows, and is picked where nothing stands before it.
TEST_F(ViewSelectionGlTest, AClickPicksWhatTheViewShowsAboveAndInsideTheRoom)
{
    auto* room = new HomeArea;
    for (const Vector2& corner : {Vector2(6.2f, -2), Vector2(11, -2), Vector2(11, 6), Vector2(6.2f, 6)}) {
        auto* point = new HomeAreaPoint;
        point->setPositionSilently(corner);
        room->addPoint(point);
    }
    document()->addEntity(room);
    ObjectBase3d* furniture = objectOf<HomeObject>();
    ObjectBase3d* pillar = objectOf<HomePillar>();
    const Ogre::Vector3 furnitureMiddle(7.5f, 3.5f, 0.4f);
    static_cast<HomeObject*>(furniture->entity())->setPosition3d(Ogre::Vector3(7.5f, 3.5f, 0.0f));
    static_cast<HomePillar*>(pillar->entity())->setPosition(Vector2(9.5f, 3.0f));
    tick();
    ObjectBase3d* roomObject = nullptr;
    for (ObjectBase3d* object : scene3d()->objects())
        if (object->entity() == room)
            roomObject = object;
    ASSERT_NE(roomObject, nullptr);

    const auto inside = [&] { lookAt(furnitureMiddle); };
    const auto lookingUp = [] {
        ViewGlobals::setCameraPosition(Ogre::Vector3(8.5f, 0.0f, 1.6f));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0.0f, 1.0f, 1.2f));
    };
    struct Case {
        const char* name;
        std::function<void()> camera;
        Ogre::Vector3 at;
        ObjectBase3d* expected;
    };
    const Case cases[] = {
        {"furniture from above", startingCamera, furnitureMiddle, furniture},
        {"pillar from above", startingCamera, Ogre::Vector3(9.5f, 3.0f, 1.0f), pillar},
        {"floor from above", startingCamera, Ogre::Vector3(8.5f, 1.0f, 0.0f), roomObject},
        {"furniture inside", inside, furnitureMiddle, furniture},
        {"ceiling inside", lookingUp, Ogre::Vector3(8.5f, 1.2f, 2.9f), roomObject},
    };
    button(QStringLiteral("选取对象"))->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.camera();
        ASSERT_TRUE(inView(c.at));
        selection()->select(nullptr, nullptr, nullptr);
        clickAt(c.at);
        EXPECT_EQ(selection()->selected(), c.expected);
    }
}
