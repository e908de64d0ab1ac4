#include "widgets/HistoryKeys.h"

#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "widgets/ShownValues.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

#include <utility>

namespace {

enum class Step { None, Undo, Redo };

Step stepOf(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Undo))
        return Step::Undo;
    // The program's redo is Ctrl+Y on every platform; the box's own may be another.
    const int modifiers = int(key->modifiers() & ~Qt::KeypadModifier);
    if (key->matches(QKeySequence::Redo) || (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return Step::Redo;
    return Step::None;
}

// A child of the owner, filtering the key events of the owner's boxes.
class HistoryKeyFilter : public QObject
{
public:
    HistoryKeyFilter(QWidget* owner, std::function<ICommandManager*()> history)
        : QObject(owner), m_history(std::move(history))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (!override && event->type() != QEvent::KeyPress)
            return false;
        const Step step = stepOf(static_cast<QKeyEvent*>(event));
        if (step == Step::None)
            return false;
        // Taken as the box's own key, so that no window's undo shortcut fires as well; the
        // press that follows comes here.
        event->accept();
        if (override)
            return true;
        EventBoundary::run(step == Step::Undo ? "undo key in a box" : "redo key in a box", [&] {
            const bool dropped = dropTyping(static_cast<QWidget*>(watched));
            if (step == Step::Undo && dropped)
                return;
            if (ICommandManager* history = m_history ? m_history() : nullptr)
                step == Step::Undo ? history->undo() : history->redo();
        });
        return true;
    }

private:
    std::function<ICommandManager*()> m_history;
};

} // namespace

void routeHistoryKeys(QWidget* owner, std::function<ICommandManager*()> history)
{
    auto* filter = new HistoryKeyFilter(owner, std::move(history));
    QList<QWidget*> widgets = owner->findChildren<QWidget*>();
    widgets.prepend(owner);
    for (QWidget* widget : widgets) {
        // A number box takes the keys itself, for the line edit inside it.
        const bool box = qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget)
                         || (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()));
        if (box)
            widget->installEventFilter(filter);
    }
}
