#pragma once

#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/WithButtonViewHandler.h"

#include <QPointer>
#include <QString>
#include <vector>

class CreateWallCommand;
class HomeWall;
class ICommand;
class QGraphicsDistanceIndicator;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsScene;

// The wall tool: every left click finishes one straight segment and starts the next at its
// end, so walls are drawn as chains. The segment under way is a preview wall of the
// document, so its plan item and 3D wall follow the pointer. Ends snap onto the ends and
// bodies of other walls and are joined to them; segments are held along X or Y unless Ctrl
// is held; a free end aligns with the ends of other walls; digits and Enter give an exact
// length in millimetres; Shift with the wheel picks one of three thicknesses. Each finished
// segment is one undo step, and undo or redo while drawing carries the chain along.
class CreateWallViewHandler : public WithButtonViewHandler {
public:
    // A pointer this close to the segment start (metres) changes nothing.
    static constexpr float kMinSegmentLength = 0.05f;
    // Alignment of a free end with other walls' ends, metres.
    static constexpr float kAlignTolerance = 0.2f;
    // Digits kept of a typed length; more would not fit a plan.
    static constexpr int kMaxTypedDigits = 6;
    // A typed end this close to a joint (metres) lands on it: typed lengths are whole
    // millimetres, and the ends they reach differ from the exact ones by float rounding only.
    static constexpr float kTypedJointTolerance = 0.0005f;

    CreateWallViewHandler();
    ~CreateWallViewHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    bool wheelTurned(QWheelEvent* event, IView2D* view) override;
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

    // A new wall with the shipped wall materials, not yet in a document.
    static HomeWall* createWall();
    // Point p (metres) on an end of w (components 0, 1) or strictly inside the body of an
    // axis-aligned w (component 2, out = the foot on its centre line).
    static bool findJoint(const Vector2& p, HomeWall* w, Vector2& out, int& component);
    // Whether w, started at component c of j, would run back over a wall of its own axis.
    static bool isFoldBack(HomeWall* w, HomeWall* j, int c);

    void refreshCandidates();
    void onWallCommand(CreateWallCommand* command, bool undone);

    HomeWall* previewWall() const;
    HomeWall* startJointWall() const;
    int startJointComponent() const { return m_startJointComp; }
    HomeWall* endJointWall() const;
    int thicknessIndex() const { return m_thicknessIndex; }
    float selectedThickness() const { return kThicknessPresets[m_thicknessIndex]; }
    const QString& typedLength() const { return m_typedLength; }
    QGraphicsRectItem* jointMarker() const { return m_jointMarker; }
    QGraphicsDistanceIndicator* lengthIndicator() const { return m_lengthIndicator; }
    QGraphicsLineItem* alignLine() const { return m_alignLine; }

private:
    static constexpr float kThicknessPresets[3] = {0.06f, 0.12f, 0.24f};

    bool lookForStart(QMouseEvent* event, IView2D* view);
    bool leftPress(QMouseEvent* event, IView2D* view);
    // End-joint search, then alignment, for the moving end p of the preview wall.
    void snapEnd(const Vector2& p, IView2D* view);
    // The first joint of an eligible wall at p, not farther than `reach` from it, becomes the
    // end joint (else none); its point goes to `joint`.
    bool findEndJoint(const Vector2& p, float reach, Vector2& joint);
    void alignEnd(const Vector2& p, IView2D* view);
    // A wall the moving end may join or align with: not the segment itself, not a wall it
    // is joined to already, not the start joint's wall.
    bool isEndCandidate(HomeWall* c) const;
    // The start of a new chain at p: the start joint's point when there is one.
    Vector2 chainStart(const Vector2& p) const;
    // Links the segment to its start joint, makes its undo step and continues the chain
    // from its end. The step is not pushed yet.
    CreateWallCommand* finishSegment(HomeWall* w);
    // Finishes the segment and records it; with an end joint the chain closes there and ends
    // (true), else the caller starts the next segment.
    bool finishOrClose(HomeWall* w, IView2D* view);
    // Joins the finished segment's end to the end joint; returns the undo step of the
    // segment with the moves the closing made to other walls.
    ICommand* closeChain(HomeWall* w, CreateWallCommand* segment);
    // The preview wall of a new segment starting at s, of the selected thickness or of the
    // wall's own.
    HomeWall* startSegment(const Vector2& s, bool presetThickness);
    // The typed length in metres.
    float typedMetres() const;
    void applyTypedLength(HomeWall* w);
    void rememberDirection(HomeWall* w);
    void discardSegment(IView2D* view);
    void hideGuides();
    // The overlay items in the scene of the registered view, made once per scene.
    void ensureOverlays();

    WeakRef<HomeWall> m_previewWall;
    QGraphicsRectItem* m_jointMarker = nullptr;
    QGraphicsDistanceIndicator* m_lengthIndicator = nullptr;
    std::vector<WeakRef<HomeWall>> m_candidateWalls;
    int m_startJointComp = 0;
    WeakRef<HomeWall> m_startJointWall;
    int m_endJointComp = 0;
    WeakRef<HomeWall> m_endJointWall;
    QString m_typedLength;
    int m_thicknessIndex = 1;
    QGraphicsLineItem* m_alignLine = nullptr;

    // The scene the overlay items were made in; they die with it.
    QPointer<QGraphicsScene> m_overlayScene;
    // Typed lengths on a segment that has no length yet run this way.
    Vector2 m_lastDirection{1, 0};
    int m_lastDirectionMode = 0;
    bool m_hookInstalled = false;
};
