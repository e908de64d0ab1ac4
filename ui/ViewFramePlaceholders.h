#pragma once

#include <QFrame>

class Home2DView;

// Stand-ins for the two work areas until their own frames exist: the 2D one is the bare
// plan view, the 3D one an empty frame that names itself. Both follow the view modes.
class PlanFramePlaceholder : public QFrame {
public:
    explicit PlanFramePlaceholder(QWidget* parent = nullptr);
    Home2DView* view() const { return m_view; }

private:
    Home2DView* m_view;
};

class View3DFramePlaceholder : public QFrame {
public:
    explicit View3DFramePlaceholder(QWidget* parent = nullptr);
};
