/*
 * Fills the strip's pointers with new controls at fixed pixel positions, working from left to
 * right through groups that each have a caption above and are divided by thin vertical lines. Four
 * helpers make the repeated kinds of control; the scroll area, its contents widget and the zoom
 * box are made directly. Only looks and start states are set here: no signal is connected and no
 * menu attached, so that has to follow setupUi, once the pointers are valid. With no layout to
 * move things, a changed width or position has to be carried by hand into the neighbours.
 */
#include "ui/QWallOpWidgetForm.h"

#include <QIcon>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Chooses icon side and text placement together: Big is 40 pixels with the text below, Small 24
// with the text beside it, None a button of text alone.
enum class IconSize { None, Big, Small };

// The parent owns the button. For None the icon argument is not read and the button style stays at
// Qt's default, which draws the text when there is no icon.
QToolButton* toolButton(QWidget* parent, const char* name, const QRect& geometry, const char* icon, IconSize size,
                        const QString& text, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(text);
    button->setCheckable(checkable);
    if (size != IconSize::None) {
        button->setIcon(QIcon(QStringLiteral(":/icon/Resources/") + QLatin1String(icon)));
        const int side = size == IconSize::Big ? 40 : 24;
        button->setIconSize(QSize(side, side));
        button->setToolButtonStyle(size == IconSize::Big ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// Centred in its box, so a caption sits over the middle of its own geometry: x 53 with width 60
// centres on 83.
QLabel* caption(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Only x varies: each line runs from y 5 to 85 in the strip's height of 90.
QFrame* separator(QWidget* parent, const char* name, int x)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(x, 5, 1, 80);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A box gets no geometry, since the layout places it. It is checked before anything can be
// connected to it, so the start state reaches no slot.
QCheckBox* filterBox(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    layout->addWidget(box);
    return box;
}

} // namespace

void Ui_QWallOpWidget::setupUi(QFrame* frame)
{
    // A name the caller has already given is kept, so style rules or lookups by that name go on
    // working.
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("QWallOpWidget"));
    frame->resize(1456, 90);
    const auto B = IconSize::Big;
    const auto S = IconSize::Small;
    // Neighbours in a group touch: x 6 plus width 54 gives 60, where the next button starts.
    // Captions end at y 19, just above the buttons at 20.
    _btnAddWall = toolButton(frame, "_btnAddWall", {6, 20, 54, 62}, "build_wall.png", B, QStringLiteral("画墙体"), true);
    // Has to come after the text is set, as it is inside toolButton: setText replaces a button's
    // shortcut with the one its text marks by "&", or with none.
    _btnAddWall->setShortcut(QKeySequence(QStringLiteral("Q")));
    _btnAddPillar = toolButton(frame, "_btnAddPillar", {60, 20, 50, 62}, "add_pillar.png", B, QStringLiteral("柱子"), true);
    _btnAddPillar->setShortcut(QKeySequence(QStringLiteral("W")));
    label = caption(frame, "label", {53, 3, 60, 16}, QStringLiteral("户型设计"));
    _btnAddArea = toolButton(frame, "_btnAddArea", {110, 20, 50, 62}, "area.png", B, QStringLiteral("区域"), true);
    line1 = separator(frame, "line1", 165);
    _btnAddDoor = toolButton(frame, "_btnAddDoor", {170, 20, 50, 62}, "buill_door.png", B, QStringLiteral("门"), true);
    _btnAddDoor->setShortcut(QKeySequence(QStringLiteral("E")));
    _btnAddWnd = toolButton(frame, "_btnAddWnd", {220, 20, 50, 62}, "buill_window.png", B, QStringLiteral("窗户"), true);
    _btnAddWnd->setShortcut(QKeySequence(QStringLiteral("R")));
    label_2 = caption(frame, "label_2", {254, 3, 60, 16}, QStringLiteral("摆放设施"));
    _btnAddObj = toolButton(frame, "_btnAddObj", {270, 20, 66, 62}, "build_object.png", B, QStringLiteral("家具物件"), true);
    _btnSkyGround = toolButton(frame, "_btnSkyGround", {336, 20, 62, 62}, "skyground.png", B, QStringLiteral("天花"), true);
    // Splits the button in two: the arrow part opens a menu, the rest clicks as usual. The menu
    // itself has to be set by the strip's owner.
    _btnSkyGround->setPopupMode(QToolButton::MenuButtonPopup);
    line2 = separator(frame, "line2", 403);

    // The class check list shows four whole rows of 16 pixels and the widest text beside its
    // scroll bar; the layer button at the group's end gives up the width.
    scrollArea = new QScrollArea(frame);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // With a frame one pixel thick, 66 leaves 64 inside, which is 4 rows of 16. The right edge,
    // 408 + 93 = 501, is where _btnSelObj begins.
    scrollArea->setGeometry(408, 18, 93, 66);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area sizes its contents to the viewport, so the geometry given to the contents below is
    // only a first value; its height of 176 is 11 boxes of 16.
    scrollArea->setWidgetResizable(true);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 77, 176);
    auto* boxes = new QVBoxLayout(scrollAreaWidgetContents);
    // Rows without gaps keep the row pitch equal to a box's height, on which the scroll step below
    // relies.
    boxes->setSpacing(0);
    boxes->setContentsMargins(6, 0, 0, 0);
    QWidget* c = scrollAreaWidgetContents;
    _chWall = filterBox(c, boxes, "_chWall", QStringLiteral("墙"));
    _chPillar = filterBox(c, boxes, "_chPillar", QStringLiteral("柱子"));
    _chObject = filterBox(c, boxes, "_chObject", QStringLiteral("家具物件"));
    _chText = filterBox(c, boxes, "_chText", QStringLiteral("文本"));
    _chWindow = filterBox(c, boxes, "_chWindow", QStringLiteral("窗户"));
    _chDoor = filterBox(c, boxes, "_chDoor", QStringLiteral("门"));
    _chArea = filterBox(c, boxes, "_chArea", QStringLiteral("区域"));
    _chPointLight = filterBox(c, boxes, "_chPointLight", QStringLiteral("吸顶灯"));
    _chLampLight = filterBox(c, boxes, "_chLampLight", QStringLiteral("筒灯"));
    _chCeiling = filterBox(c, boxes, "_chCeiling", QStringLiteral("吊顶"));
    _chRule = filterBox(c, boxes, "_chRule", QStringLiteral("标尺"));
    // Called after the layout and boxes are in place, as QScrollArea asks; contents given a layout
    // later would not show by themselves.
    scrollArea->setWidget(scrollAreaWidgetContents);
    // Scrolled a row at a time, no row shows cut.
    scrollArea->verticalScrollBar()->setSingleStep(_chWall->sizeHint().height());

    label_4 = caption(frame, "label_4", {550, 3, 60, 16}, QStringLiteral("修改"));
    _btnSelObj = toolButton(frame, "_btnSelObj", {501, 20, 78, 62}, "select_object.png", B, QStringLiteral("选择与修改"), true);
    _btnSelObj->setToolTip(QStringLiteral("选择对象并执行各种修改和操作"));
    _btnDeleteObject = toolButton(frame, "_btnDeleteObject", {579, 20, 50, 62}, "delete_object.png", B, QStringLiteral("删除"), false);
    // Delete and the two order buttons start disabled; whoever follows the selection has to enable
    // them.
    _btnDeleteObject->setEnabled(false);
    _btnToTop = toolButton(frame, "_btnToTop", {631, 28, 70, 26}, "editraise.png", S, QStringLiteral("置顶"), false);
    _btnToTop->setEnabled(false);
    _btnToBottom = toolButton(frame, "_btnToBottom", {631, 58, 70, 26}, "editlower.png", S, QStringLiteral("置底"), false);
    _btnToBottom->setEnabled(false);
    _btnLayers = toolButton(frame, "_btnLayers", {703, 20, 50, 62}, "layers.png", B, QStringLiteral("图层"), false);
    line3 = separator(frame, "line3", 758);
    _btnZoomIn = toolButton(frame, "_btnZoomIn", {763, 22, 70, 26}, "zoom_in.png", S, QStringLiteral("放大"), false);
    _btnZoomOut = toolButton(frame, "_btnZoomOut", {763, 55, 70, 26}, "zoom_out.png", S, QStringLiteral("缩小"), false);
    label_3 = caption(frame, "label_3", {801, 3, 60, 16}, QStringLiteral("视图操作"));
    _cmbZoom = new QComboBox(frame);
    _cmbZoom->setObjectName(QStringLiteral("_cmbZoom"));
    _cmbZoom->setGeometry(838, 36, 62, 31);
    _cmbZoom->setEditable(false);
    for (const char* item : {"25%", "50%", "75%", "100%", "125%", "150%", "200%", "300%", "400%"})
        _cmbZoom->addItem(QLatin1String(item));
    // Index 3 is "100%", counting from "25%" at 0. An entry added ahead of it would shift this
    // index.
    _cmbZoom->setCurrentIndex(3);
    line3_2 = separator(frame, "line3_2", 905);
    _btnText = toolButton(frame, "_btnText", {910, 26, 70, 26}, "text.png", S, QStringLiteral("文本"), false);
    _btnExpImg = toolButton(frame, "_btnExpImg", {910, 59, 70, 26}, "", IconSize::None, QStringLiteral("导出图片"), false);
    _btnExpCAD = toolButton(frame, "_btnExpCAD", {985, 26, 70, 26}, "", IconSize::None, QStringLiteral("导出CAD"), false);
    _btnExpCAD->setToolTip(QStringLiteral("把平面图导出为DXF文件"));
    // The only checkable button in this group; the text and export buttons beside it act once per
    // click and hold no state.
    _btnRule = toolButton(frame, "_btnRule", {985, 59, 70, 26}, "", IconSize::None, QStringLiteral("标尺寸"), true);
    label_5 = caption(frame, "label_5", {1013, 3, 60, 16}, QStringLiteral("其它"));
    _btnHelp = toolButton(frame, "_btnHelp", {1060, 20, 50, 62}, "help.png", B, QStringLiteral("帮助"), false);
    _btnHelp->setToolTip(QStringLiteral("打开帮助文件"));
    _btnFeedback = toolButton(frame, "_btnFeedback", {1110, 20, 66, 62}, "feedback.png", B, QStringLiteral("用户反馈"), false);
    _btnFeedback->setToolTip(QStringLiteral("向我们提交意见和建议"));
    frame->setWindowTitle(QStringLiteral("QWallOpWidget"));
}
