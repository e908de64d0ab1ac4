/*
 * Builds a column of property rows from a class definition, then passes the entity, title width,
 * undo flag and recorder on to them. buildFromClass has to come first, because the setters loop
 * over the rows present at that moment and keep nothing for later ones. The rows are Qt children
 * of the scroll area's content, which deletes them; m_rows merely points at them.
 */
#include "ui/properties/QCommonPropertyWidget.h"

#include "foundation/HomeEntityBase.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/properties/PropertyRowKinds.h"
#include "ui/properties/QPropertyRowBase.h"
#include "ui_QCommonPropertyWidget.h"

#include <QLabel>
#include <algorithm>

namespace {
constexpr int kRowWidth = 350;
constexpr int kRowGap = 5;
} // namespace

QCommonPropertyWidget::QCommonPropertyWidget(QWidget* parent)
    : Q3dControlWidget(parent), m_form(std::make_unique<Ui::QCommonPropertyWidget>())
{
    m_form->setupUi(this);
}

QCommonPropertyWidget::~QCommonPropertyWidget() = default;

QWidget* QCommonPropertyWidget::content() const
{
    return m_form->scrollAreaWidgetContents;
}

void QCommonPropertyWidget::buildFromClass(ClassDefinitionBase* definition)
{
    m_class = definition;
    int y = kRowGap;
    for (ClassDefinitionBase::Field& field : definition->fields()) {
        QPropertyRowBase* row = createPropertyRow(field);
        if (!row)
            continue;
        // Makes the title and editor that the width pass below needs. The row keeps the pointer,
        // so the definition's fields must stay in place while the rows live.
        row->setField(&field);
        row->setParent(content());
        row->move(kRowGap, y);
        row->resize(kRowWidth, row->rowHeight() + kRowGap);
        // With rows 20 high, the first lies at 5, the second at 30 and the third at 55.
        y += row->rowHeight() + kRowGap;
        m_rows.push_back(row);
    }
    content()->resize(kRowWidth, y);
    // The titles' column is as wide as the widest title.
    int widest = 0;
    for (QPropertyRowBase* row : m_rows) {
        row->titleLabel()->ensurePolished();
        widest = std::max(widest, row->titleLabel()->sizeHint().width());
    }
    setTitleWidth(widest);
}

void QCommonPropertyWidget::bindEntity(EntityBase* entity)
{
    for (QPropertyRowBase* row : m_rows)
        row->bindEntity(entity);
}

void QCommonPropertyWidget::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode*)
{
    // A null object leaves the rows bound to the entity they had.
    if (object)
        bindEntity(object->entity());
}

void QCommonPropertyWidget::setTitleWidth(int width)
{
    int right = 0;
    for (QPropertyRowBase* row : m_rows) {
        row->setTitleWidth(width);
        // The 5 is the gap each row leaves between title and editor: a row at x 5 with a title of
        // 60 and an editor of 160 ends at 230.
        right = std::max(right, row->x() + width + 5 + row->editor()->width());
    }
    // A pane lower or narrower than the rows scrolls them rather than cutting them off.
    content()->setMinimumSize(right, content()->height());
    // The editor itself shows every row whole inside its scroll area's frame, with no scroll
    // bar taking the room of a row.
    const int frame = 2 * m_form->scrollArea->frameWidth();
    resize(std::max(kRowWidth, right + frame), content()->height() + frame);
}

void QCommonPropertyWidget::setRecordUndo(bool record)
{
    for (QPropertyRowBase* row : m_rows)
        row->setRecordUndo(record);
}

void QCommonPropertyWidget::setRowEnabled(const char* fieldName, bool enabled)
{
    // A name without a row, such as that of a hidden field, changes nothing.
    for (QPropertyRowBase* row : m_rows) {
        if (row->field()->name == fieldName)
            row->setEnabled(enabled);
    }
}

void QCommonPropertyWidget::setRecorder(PropertyEditRecorder* recorder)
{
    for (QPropertyRowBase* row : m_rows)
        row->setRecorder(recorder);
}
