#pragma once

#include "support/BlankPng.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QWidget>

#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// Names the program did not write (from a design, a package, the network) that look like HTML
// must show as they are. A MarkupProbe makes such names: each holds an "<img>" tag naming a
// picture the probe watches, so that a label, box or tooltip that reads a name as markup is
// caught both by what it would render and by the picture being opened.
class MarkupProbe {
public:
    // The picture's name has no suffix: a file name that holds its address ends at no dot.
    MarkupProbe() : m_picture(m_dir.filePath(QStringLiteral("probe")))
    {
        QFile file(m_picture);
        if (file.open(QIODevice::WriteOnly))
            file.write(blankPng(4, 4));
        file.close();
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_watch, QFile::encodeName(m_picture).constData(), IN_OPEN | IN_ACCESS);
    }
    ~MarkupProbe() { close(m_watch); }
    MarkupProbe(const MarkupProbe&) = delete;
    MarkupProbe& operator=(const MarkupProbe&) = delete;

    // The words with markup around them that shows the watched picture and bold text.
    QString name(const QString& words) const
    {
        return words + QStringLiteral("<img src=\"") + QUrl::fromLocalFile(m_picture).toString()
            + QStringLiteral("\"><b>") + words + QStringLiteral("</b>");
    }
    // The same for a file or folder name, which holds no "/": the tag's address is encoded.
    QString fileName(const QString& words) const
    {
        return words + QStringLiteral("<img src=file:") + QString(m_picture).replace('/', QStringLiteral("%2F"))
            + QStringLiteral(">");
    }
    // How often the picture was opened or read since the last call.
    int reads()
    {
        int events = 0;
        char buffer[4096] __attribute__((aligned(alignof(inotify_event))));
        for (ssize_t n; (n = read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                events += (event->mask & (IN_OPEN | IN_ACCESS)) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return events;
    }

private:
    QTemporaryDir m_dir;
    QString m_picture;
    int m_watch = -1;
};

// What the shown windows do with texts that hold "<img": the places that would read one as
// markup (a label in a rich or automatic format, a tooltip, a text box holding a picture), and
// the places that show one as it is, each as "window: widget".
struct ShownMarkup {
    std::vector<std::string> faults;
    std::vector<std::string> shownAsIs;

    bool shows(const std::string& place) const
    {
        for (const std::string& shown : shownAsIs)
            if (shown.find(place) != std::string::npos)
                return true;
        return false;
    }
};

namespace shown_markup_detail {

inline bool holdsMarkup(const QString& text)
{
    return text.contains(QLatin1String("<img"));
}

// A label or a tooltip reads text as markup in its rich format, and in the automatic one
// when the text looks like markup.
inline bool readsAsMarkup(Qt::TextFormat format, const QString& text)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

inline std::string placeOf(const QWidget* widget)
{
    const auto id = [](const QWidget* w) {
        return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
            .toStdString();
    };
    return id(widget->window()) + ": " + id(widget);
}

inline void walkItems(const QAbstractItemModel* model, const QModelIndex& parent, const std::string& place,
                      ShownMarkup& found)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            if (holdsMarkup(index.data(Qt::DisplayRole).toString()))
                found.shownAsIs.push_back(place + " item");
            const QString tip = index.data(Qt::ToolTipRole).toString();
            if (holdsMarkup(tip) && readsAsMarkup(Qt::AutoText, tip))
                found.faults.push_back(place + " item tooltip reads \"" + tip.toStdString() + "\" as markup");
            if (column == 0 && model->hasChildren(index))
                walkItems(model, index, place, found);
        }
    }
}

} // namespace shown_markup_detail

// Walks one widget: its text, its tooltip, its items.
inline void walkShownWidget(QWidget* w, ShownMarkup& found)
{
    using namespace shown_markup_detail;
    const std::string place = placeOf(w);
    const QString tip = w->toolTip();
    if (holdsMarkup(tip)) {
        if (readsAsMarkup(Qt::AutoText, tip))
            found.faults.push_back(place + " tooltip reads \"" + tip.toStdString() + "\" as markup");
        else
            found.shownAsIs.push_back(place + " tooltip");
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (holdsMarkup(label->text())) {
            if (readsAsMarkup(label->textFormat(), label->text()))
                found.faults.push_back(place + " reads \"" + label->text().toStdString() + "\" as markup");
            else
                found.shownAsIs.push_back(place);
        }
    } else if (auto* edit = qobject_cast<QTextEdit*>(w)) {
        // Markup read into the box leaves its text without the tag, a picture in its place.
        if (edit->toPlainText().contains(QChar::ObjectReplacementCharacter))
            found.faults.push_back(place + " holds a picture");
        else if (holdsMarkup(edit->toPlainText()))
            found.shownAsIs.push_back(place);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (holdsMarkup(line->text()))
            found.shownAsIs.push_back(place);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (holdsMarkup(button->text()))
            found.shownAsIs.push_back(place);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        walkItems(combo->model(), combo->rootModelIndex(), place, found);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        if (view->model())
            walkItems(view->model(), view->rootIndex(), place, found);
    }
    if (w->isWindow() && holdsMarkup(w->windowTitle()))
        found.shownAsIs.push_back(place + " title");
}

// Walks every shown window and every shown widget in it, after drawing each window once, as
// the screen would, so that a label reading markup has loaded what its tags name.
inline ShownMarkup walkShownWindows()
{
    ShownMarkup found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->grab();
        walkShownWidget(window, found);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisibleTo(window))
                walkShownWidget(w, found);
        }
    }
    return found;
}

// Also checks each label as it comes to show, between walks: a tooltip, a box answered
// before a walk could see it.
class ShownLabelWatch : public QObject {
public:
    ShownLabelWatch() { qApp->installEventFilter(this); }
    ~ShownLabelWatch() override { qApp->removeEventFilter(this); }

    ShownMarkup found;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* label = qobject_cast<QLabel*>(watched))
                walkShownWidget(label, found);
        return QObject::eventFilter(watched, event);
    }
};
