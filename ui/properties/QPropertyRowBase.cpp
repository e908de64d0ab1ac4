/*
 * Ties one editor to one reflected field of a weakly held entity. setField must run before
 * bindEntity, which shows the editor and loads it. Changes come in through the entity's signals
 * and end in setValue; edits go out through beginWrite, the store and notifyFieldChanged.
 */
#include "ui/properties/QPropertyRowBase.h"

#include "foundation/EntityBase.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/PropertyEditRecorder.h"
#include "widgets/HistoryKeys.h"

#include <QLabel>

QPropertyRowBase::QPropertyRowBase(QWidget* parent) : QFrame(parent) {}

QPropertyRowBase::~QPropertyRowBase() = default;

void QPropertyRowBase::setField(Field* field)
{
    m_field = field;
    // The title and editor are made here and not replaced later, so this is meant to run once per
    // row.
    m_title = new QLabel(QString::fromStdString(field->name), this);
    m_title->resize(m_titleWidth, 20);
    if (const char* title = field->attribute("p_title"))
        m_title->setText(QString::fromUtf8(title));
    m_editor = createEditor();
    m_editor->setParent(this);
    m_editor->move(m_titleWidth + 5, 0);
    // The lambda looks up the flag and the recorder when called, so a later setRecordUndo or
    // setRecorder needs no new routing.
    routeHistoryKeys(m_editor, [this] { return m_recordUndo ? recorder().commandManager() : nullptr; });
}

void QPropertyRowBase::bindEntity(EntityBase* entity)
{
    // Dropped first, or the previous entity would still reload this row, and its end would hide
    // the editor now showing another one.
    m_connections.clear();
    m_entity.assign(entity);
    if (!entity)
        return;
    m_connections.connect(entity->fieldChanged, this, &QPropertyRowBase::onFieldChanged, entity);
    // Other entities have no geometry signal here and reload the row through fieldChanged alone.
    if (auto* homeEntity = dynamic_cast<HomeEntityBase*>(entity))
        m_connections.connect(homeEntity->geometryChanged, this, &QPropertyRowBase::onGeometryChanged, homeEntity);
    m_connections.connect(entity->destroyed, this, &QPropertyRowBase::onEntityDestroyed, entity);
    // The end of an earlier entity may have hidden the editor.
    m_editor->show();
    reload();
}

void* QPropertyRowBase::valueAddress() const
{
    EntityBase* entity = m_entity.get();
    // Worked out afresh on each call, so no address outlives its entity.
    return entity && m_field ? m_field->valueAddress(entity) : nullptr;
}

void QPropertyRowBase::reload()
{
    if (void* address = valueAddress())
        setValue(address);
}

void QPropertyRowBase::onFieldChanged(Field* field, EntityBase*)
{
    if (!field || field == m_field)
        reload();
}

void QPropertyRowBase::onGeometryChanged(HomeEntityBase*)
{
    reload();
}

void QPropertyRowBase::onEntityDestroyed(DestroySender*)
{
    // The entity is still whole here; from now on nothing of it may be read or written.
    m_connections.clear();
    m_entity.assign(nullptr);
    m_editor->hide();
}

void QPropertyRowBase::notifyFieldChanged()
{
    if (EntityBase* entity = m_entity.get())
        entity->fieldChanged.emitExcept(static_cast<QPropertyRowBase*>(this), m_field, entity);
}

void* QPropertyRowBase::beginWrite()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return nullptr;
    if (m_recordUndo)
        recorder().recordWrite(entity, m_field->name.c_str());
    return m_field->valueAddress(entity);
}

PropertyEditRecorder& QPropertyRowBase::recorder() const
{
    return m_recorder ? *m_recorder : PropertyEditRecorder::instance();
}

void QPropertyRowBase::setTitleWidth(int width)
{
    // Before setField there is nothing to resize, and the width is kept for it: 60 puts the editor
    // at 65.
    m_titleWidth = width;
    if (m_title)
        m_title->resize(width, m_title->height());
    if (m_editor)
        m_editor->move(width + 5, m_editor->y());
}
