#pragma once

#include <QFrame>

// Stand-in for the 3D work area until its own frame exists: an empty frame that names
// itself and follows the view modes.
class View3DFramePlaceholder : public QFrame {
public:
    explicit View3DFramePlaceholder(QWidget* parent = nullptr);
};
