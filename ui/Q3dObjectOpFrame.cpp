#include "ui/Q3dObjectOpFrame.h"

#include "document/materials/RenderMaterial.h"
#include "foundation/EventBoundary.h"
#include "foundation/HomeEntityBase.h"
#include "plan2d/IPropertyManager.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/QCommonPropertyWidget.h"

#include "ui_Q3dObjectOpFrame.h"

#include <QLayout>
#include <QSplitter>
#include <QScrollArea>

#include <algorithm>
#include <vector>

namespace {

IMaterialEntity* materialsOf(ObjectBase3d* object)
{
    return object ? static_cast<IMaterialEntity*>(object->queryInterface(IMaterialEntity::InterfaceId)) : nullptr;
}

// Takes the widget out without deleting it: whoever made it keeps it for later selections.
void replaceContent(QScrollArea* area, QWidget* widget)
{
    area->takeWidget();
    if (widget) {
        area->setWidget(widget);
        widget->show();
    }
}

// The height that shows a lent widget whole: a widget laid out by itself keeps its own, one of
// placed controls reaches down to its lowest control with as much room below as above.
int contentHeight(QWidget* widget)
{
    if (widget->layout())
        return widget->height();
    const QRect controls = widget->childrenRect();
    return controls.isEmpty() ? 0 : controls.bottom() + 1 + controls.top();
}

// Whether the lent widget shows anything: an editor without rows or a panel without
// controls does not.
bool showsSomething(QWidget* widget)
{
    if (!widget)
        return false;
    if (auto* editor = qobject_cast<QCommonPropertyWidget*>(widget))
        return !editor->rows().empty();
    return !widget->childrenRect().isEmpty();
}

// Where the material pane's own need is more, it keeps at least this much of the frame.
constexpr int kMaterialPaneMinimum = 200;

} // namespace

Q3dObjectOpFrame::Q3dObjectOpFrame(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::Q3dObjectOpFrame>())
{
    m_form->setupUi(this);
    // The form's empty contents widgets only hold the panes' places. The panes show widgets
    // that others lend and takes them out again without deleting them, so the placeholders
    // go now: taken out later they would belong to nobody.
    for (QScrollArea* area : {m_form->_scrCustomOp, m_form->_scrProperty, m_form->_scrMaterial}) {
        delete area->takeWidget();
        // A box as low as its content, however little that is, rather than the scroll area's
        // own minimum with room left empty.
        area->setMinimumHeight(1);
    }
    // A pane as high as its content leaves its box less than the box would like, and the
    // layout would take a pixel of a title above its least height to give it: each title is
    // exactly as high as its text.
    for (QWidget* pane : {m_form->_opWidget, m_form->_propWidget, m_form->_materialWidget}) {
        if (QWidget* title = pane->layout()->itemAt(0)->widget()) {
            title->setMinimumHeight(0);
            title->setSizePolicy(title->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        }
    }
    m_userHeights.fill(kNotSet);
    connect(m_form->splitter, &QSplitter::splitterMoved, this, &Q3dObjectOpFrame::onSplitterMoved);
    m_materialWidget = new QMaterialWidget(nullptr);
    m_materialWidget->hide();
    m_binding.setRebind([this](SignalSaferGroup& group, ObjectBase3d* object) { followMaterials(group, object); });
}

Q3dObjectOpFrame::~Q3dObjectOpFrame()
{
    // The scroll areas would delete what they hold; only the material panel is ours.
    m_form->_scrCustomOp->takeWidget();
    m_form->_scrProperty->takeWidget();
    m_form->_scrMaterial->takeWidget();
    delete m_materialWidget;
}

void Q3dObjectOpFrame::followMaterials(SignalSaferGroup& group, ObjectBase3d* object)
{
    IMaterialEntity* materials = materialsOf(object);
    if (!materials)
        return;
    // Bound to the object, whose end frees the signal before the group lets go of it.
    if (Signal<void()>* changed = materials->materialsChangedSignal())
        group.connect(*changed, this, &Q3dObjectOpFrame::refreshMaterials, object);
}

void Q3dObjectOpFrame::refreshMaterials()
{
    m_materialWidget->setObject(m_binding.target());
    fitPanes();
}

void Q3dObjectOpFrame::setSelection(ObjectBase3d* object, Ogre::SceneNode* node, Ogre::SubEntity* part)
{
    m_binding.setTarget(object);
    ObjectBase3d* target = m_binding.target();
    showProperties(target);
    showMaterials(target, part);
    if (m_opWidget) {
        m_opWidget->setCurrentEntity(target, node);
        m_opWidget->setSelectionDetail(part);
    }
    fitPanes();
}

void Q3dObjectOpFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPanes();
}

void Q3dObjectOpFrame::fitPanes()
{
    Ui::Q3dObjectOpFrame& f = *m_form;
    struct Pane {
        QWidget* pane;
        QScrollArea* box;
    };
    const Pane panes[] = {{f._opWidget, f._scrCustomOp}, {f._propWidget, f._scrProperty}, {f._materialWidget, f._scrMaterial}};
    // A pane shows only with content: a title over nothing tells the user nothing.
    f._opWidget->setVisible(showsSomething(m_opWidget));
    f._scrCustomOp->setVisible(showsSomething(m_opWidget));
    f._propWidget->setVisible(showsSomething(f._scrProperty->widget()));
    f._materialWidget->setVisible(f._scrMaterial->widget() == m_materialWidget && m_materialWidget->hasParts());

    std::vector<int> needs;
    int last = -1;
    int shown = 0;
    for (const Pane& p : panes) {
        QWidget* content = p.box->widget();
        int need = 0;
        if (!p.pane->isHidden()) {
            // A widget without a layout shows at the height of what it holds.
            if (content && !content->layout())
                content->resize(content->width(), contentHeight(content));
            const QMargins margins = p.pane->layout()->contentsMargins();
            need = margins.top() + margins.bottom() + p.pane->layout()->itemAt(0)->sizeHint().height();
            if (!p.box->isHidden() && content)
                need += p.pane->layout()->spacing() + content->height() + 2 * p.box->frameWidth();
            last = int(&p - panes);
            ++shown;
        }
        needs.push_back(need);
    }
    if (last < 0)
        return;
    // An upper pane the user sized keeps its height; the last one takes the rest whatever it is.
    for (int i = 0; i < last; ++i) {
        if (!panes[i].pane->isHidden() && m_userHeights[size_t(i)] != kNotSet)
            needs[size_t(i)] = m_userHeights[size_t(i)];
    }
    if (layout())
        layout()->activate();
    QSplitter* splitter = f.splitter;
    // The splitter learns of the panes shown and hidden above only when its posted layout
    // request comes; until then it keeps the handles of the last selection, and would scale
    // the sizes below to the room those leave.
    splitter->refresh();
    const int height = splitter->height() - (shown - 1) * splitter->handleWidth();
    // The upper panes take what they need (or the height the user gave them), leaving the last
    // its own need or, where the frame is too low for that, a share; the last takes the rest.
    int upper = 0;
    for (int i = 0; i < last; ++i)
        upper += needs[size_t(i)];
    const int lastKeeps = std::min(needs[size_t(last)], kMaterialPaneMinimum);
    const int room = std::max(0, height - lastKeeps);
    QList<int> sizes;
    int given = 0;
    for (int i = 0; i < 3; ++i) {
        int size = 0;
        if (i < last)
            size = upper > room ? needs[size_t(i)] * room / upper : needs[size_t(i)];
        sizes << size;
        given += size;
    }
    sizes[last] = std::max(0, height - given);
    splitter->setSizes(sizes);
}

void Q3dObjectOpFrame::onSplitterMoved(int, int index)
{
    EventBoundary::run("side pane resize", [&] {
        // The handle moved lies below the pane the user sized; hidden panes have no handle.
        const QList<int> sizes = m_form->splitter->sizes();
        for (int pane = index - 1; pane >= 0; --pane) {
            if (!m_form->splitter->widget(pane)->isHidden()) {
                m_userHeights[size_t(pane)] = sizes[pane];
                return;
            }
        }
    });
}

void Q3dObjectOpFrame::showProperties(ObjectBase3d* object)
{
    IPropertyManager* properties = IPropertyManager::service();
    HomeEntityBase* entity = object ? object->entity() : nullptr;
    QWidget* editor = entity && properties ? properties->getPropertyWidget(entity, false) : nullptr;
    replaceContent(m_form->_scrProperty, editor);
}

void Q3dObjectOpFrame::showMaterials(ObjectBase3d* object, Ogre::SubEntity* part)
{
    IMaterialEntity* materials = materialsOf(object);
    if (!materials) {
        replaceContent(m_form->_scrMaterial, nullptr);
        m_materialWidget->hide();
        return;
    }
    m_materialWidget->setObject(object);
    if (RenderMaterial* picked = part ? materials->materialOfPart(part) : nullptr)
        m_materialWidget->selectMaterial(picked->orginalName());
    replaceContent(m_form->_scrMaterial, m_materialWidget);
}

void Q3dObjectOpFrame::setOpWidget(Q3dControlWidget* panel)
{
    m_opWidget = panel;
    replaceContent(m_form->_scrCustomOp, panel);
    m_form->_lbOp->setText(panel ? panel->windowTitle() : QString());
}
