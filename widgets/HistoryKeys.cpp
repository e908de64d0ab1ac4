#include "widgets/HistoryKeys.h"

#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "widgets/ShownValues.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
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

// The step of an entry of the menu a box makes: the standard menus name their entries with
// Qt's own translated words, the key after a tab.
Step stepOf(const QAction* entry, const QObject* maker)
{
    const char* context = qobject_cast<const QTextEdit*>(maker) ? "QWidgetTextControl" : "QLineEdit";
    const QString words = entry->text().section(QLatin1Char('\t'), 0, 0);
    if (words == QCoreApplication::translate(context, "&Undo"))
        return Step::Undo;
    if (words == QCoreApplication::translate(context, "&Redo"))
        return Step::Redo;
    return Step::None;
}

// The box whose text the widget shows: a number box for the line edit inside it.
QWidget* boxOf(QObject* widget)
{
    auto* parent = widget->parent();
    if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QAbstractSpinBox*>(parent))
        return static_cast<QWidget*>(parent);
    return static_cast<QWidget*>(widget);
}

// What a key or a menu entry of the box does: typing not yet entered goes first.
void takeStep(QWidget* box, Step step, ICommandManager* history)
{
    const bool dropped = dropTyping(box);
    if (step == Step::Undo && dropped)
        return;
    if (history)
        step == Step::Undo ? history->undo() : history->redo();
}

// A child of the owner, filtering the key events of the owner's boxes, and their context
// menus, whose undo and redo entries would otherwise act on the box's own text history.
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
        // A box's menu is polished as it pops up, its entries all made.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                reroute(menu, boxOf(watched));
            return false;
        }
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((!override && event->type() != QEvent::KeyPress) || boxOf(watched) != watched)
            return false;
        const Step step = stepOf(static_cast<QKeyEvent*>(event));
        if (step == Step::None)
            return false;
        // Taken as the box's own key, so that no window's undo shortcut fires as well; the
        // press that follows comes here.
        event->accept();
        if (override)
            return true;
        EventBoundary::run(step == Step::Undo ? "undo key in a box" : "redo key in a box",
                           [&] { takeStep(static_cast<QWidget*>(watched), step, history()); });
        return true;
    }

private:
    ICommandManager* history() const { return m_history ? m_history() : nullptr; }

    // Puts entries of the program's own in place of the menu's undo and redo, with their
    // texts and icons: undo enabled when there is typing or a step to take back, redo with
    // typing or a history (which tells no count of steps to redo).
    void reroute(QMenu* menu, QWidget* box)
    {
        for (QAction* standard : menu->actions()) {
            const Step step = stepOf(standard, menu->parent());
            if (step == Step::None)
                continue;
            auto* entry = new QAction(standard->icon(), standard->text(), menu);
            ICommandManager* steps = history();
            entry->setEnabled(step == Step::Undo ? typingHeld(box) || (steps && steps->undoCount() > 0)
                                                 : typingHeld(box) || steps);
            connect(entry, &QAction::triggered, this, [this, box = QPointer<QWidget>(box), step] {
                EventBoundary::run(step == Step::Undo ? "undo entry of a box" : "redo entry of a box", [&] {
                    if (box)
                        takeStep(box, step, history());
                });
            });
            menu->insertAction(standard, entry);
            menu->removeAction(standard);
        }
    }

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
        // The line edit inside a number box makes the box's menu.
        const bool menuMaker = qobject_cast<QLineEdit*>(widget) && qobject_cast<QAbstractSpinBox*>(widget->parentWidget());
        if (box || menuMaker)
            widget->installEventFilter(filter);
    }
}
