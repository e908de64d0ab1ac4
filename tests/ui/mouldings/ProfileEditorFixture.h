#pragma once

#include "document/mouldings/BezierCurveLine2d.h"
#include "foundation/Files.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/mouldings/QBezierEditView.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct PointValues {
    Vector2 position;
    Vector2 handle0;
    Vector2 handle1;
};

inline BezierCurveLine2d* curveOf(const std::vector<PointValues>& values)
{
    std::vector<BezierCurvePoint2d*> points;
    for (const PointValues& v : values) {
        auto* p = new BezierCurvePoint2d;
        p->position = v.position;
        p->handle0 = v.handle0;
        p->handle1 = v.handle1;
        points.push_back(p);
    }
    auto* curve = new BezierCurveLine2d;
    curve->setPoints(points);
    return curve;
}

inline std::vector<PointValues> valuesOf(const BezierCurveLine2d* curve)
{
    std::vector<PointValues> values;
    for (const BezierCurvePoint2d* p : curve->points())
        values.push_back({p->position, p->handle0, p->handle1});
    return values;
}

inline bool operator==(const PointValues& a, const PointValues& b)
{
    return a.position == b.position && a.handle0 == b.handle0 && a.handle1 == b.handle1;
}

inline void expectNear(const Vector2& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x, expected.x(), 1e-4);
    EXPECT_NEAR(actual.y, expected.y(), 1e-4);
}

// A shown profile editor in a program folder of its own (with an empty "data" folder),
// driven as the user drives it: the mouse on the view's viewport at the pixels of scene
// points, keys on the view.
class ProfileEditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        QDir(programDir.path()).mkpath("data");
        setAppDir(programDir.path());
        editor = std::make_unique<QBezierCurveEditor>();
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        view = editor->view();
    }

    void TearDown() override
    {
        editor.reset();
        if (target)
            target->destroy();
        initAppDir();
    }

    // The editor works on a copy of a target made of these points; the last target ends.
    void edit(const std::vector<PointValues>& values)
    {
        if (target)
            target->destroy();
        target = curveOf(values);
        editor->setCurve(target.get());
    }

    BezierCurveLine2d* working() const { return view->curve(); }
    int pointCount() const { return static_cast<int>(working()->points().size()); }
    BezierCurvePoint2d* point(int i) const { return working()->points().at(i); }

    QPoint pixel(const QPointF& scene) const { return view->mapFromScene(scene); }
    // Where a scene point lands once rounded to the pixel the mouse can reach.
    QPointF sceneAt(const QPointF& scene) const { return view->mapToScene(pixel(scene)); }

    void press(const QPointF& scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, modifiers, pixel(scene));
    }
    void release(const QPointF& scene)
    {
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pixel(scene));
    }
    void click(const QPointF& scene) { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pixel(scene)); }
    // A synthetic move, so that it can carry modifiers.
    void moveTo(const QPointF& scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPoint at = pixel(scene);
        QMouseEvent event(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(view, k, modifiers); }

    QTemporaryDir programDir;
    std::unique_ptr<QBezierCurveEditor> editor;
    QBezierEditView* view = nullptr;
    WeakRef<BezierCurveLine2d> target;
};
