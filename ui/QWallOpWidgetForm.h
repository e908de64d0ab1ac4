/*
 * Holds bare pointers to the strip's controls, so that the owning widget can connect and update
 * them by name. The pointers own nothing: Qt's parent links delete the controls along with the
 * frame. They have no initial values, so none may be read before setupUi has run.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

// The controls of the 2D tool strip at their fixed places; every control is a child of the
// strip, which has no layout.
class Ui_QWallOpWidget {
public:
    QToolButton* _btnAddWall;
    QToolButton* _btnAddPillar;
    QLabel* label;
    QToolButton* _btnAddArea;
    QFrame* line1;
    QToolButton* _btnAddDoor;
    QToolButton* _btnAddWnd;
    QLabel* label_2;
    QToolButton* _btnAddObj;
    QToolButton* _btnSkyGround;
    QFrame* line2;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QCheckBox* _chWall;
    QCheckBox* _chPillar;
    QCheckBox* _chObject;
    QCheckBox* _chText;
    QCheckBox* _chWindow;
    QCheckBox* _chDoor;
    QCheckBox* _chArea;
    QCheckBox* _chPointLight;
    QCheckBox* _chLampLight;
    QCheckBox* _chCeiling;
    QCheckBox* _chRule;
    QLabel* label_4;
    QToolButton* _btnSelObj;
    QToolButton* _btnDeleteObject;
    QToolButton* _btnToTop;
    QToolButton* _btnToBottom;
    QToolButton* _btnLayers;
    QFrame* line3;
    QToolButton* _btnZoomIn;
    QToolButton* _btnZoomOut;
    QLabel* label_3;
    QComboBox* _cmbZoom;
    QFrame* line3_2;
    QToolButton* _btnText;
    QToolButton* _btnExpImg;
    QToolButton* _btnExpCAD;
    QToolButton* _btnRule;
    QLabel* label_5;
    QToolButton* _btnHelp;
    QToolButton* _btnFeedback;

    // Call once per frame, before using any member. A second call would add a second set of
    // controls over the first and point the members at the new ones.
    void setupUi(QFrame* frame);
};
