#pragma once

#include "support/MessageBoxAnswer.h"
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace textfit {

inline std::string describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* edit = qobject_cast<const QLineEdit*>(w))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    const QString id = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return (text.isEmpty() ? id : id + QStringLiteral(" \"") + text + QLatin1Char('"')).toStdString();
}

inline std::string sizeText(const QSize& s)
{
    return std::to_string(s.width()) + " x " + std::to_string(s.height());
}

// The room a line edit gives its text, as the edit lays it out: the style's contents rectangle
// less the text margins and the two pixels the edit keeps on either side.
inline QSize lineEditTextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return QSize(contents.width() - margins.left() - margins.right() - 4,
                 contents.height() - margins.top() - margins.bottom());
}

// How much of its content a scroll area leaves out of sight below (positive) or how much room
// it leaves empty below it (negative).
inline int hiddenBelow(const QScrollArea* area)
{
    return area->widget()->height() - area->viewport()->height();
}

// Whether a box shows nothing: a scroll area without content, or whose content shows no widget.
inline bool showsNothing(const QScrollArea* area)
{
    const QWidget* content = area->widget();
    if (!content || !content->isVisibleTo(area))
        return true;
    const QList<QWidget*> children = content->findChildren<QWidget*>();
    return std::none_of(children.begin(), children.end(),
                        [content](const QWidget* child) { return child->isVisibleTo(content); });
}

} // namespace textfit

// What of a window's texts shows cut, one line per fault. Every shown label, button, check
// box, spin box, combo box and line edit must be as wide as its size hint, which holds its text
// with the style's padding (a spin box's hint holds its lowest and its highest value, a combo
// box's its longest entry, a line edit needs the room for its text or, empty, its placeholder),
// and tall enough for a line of its text (a wrapped label for all its lines); a button that
// shows only its picture must be as large as the picture. Each must lie wholly inside each
// widget it lies in. Inside a scroll area only the width counts, and only while the area cannot
// scroll sideways; what it shows must show whole above it. A box (a scroll area) must show
// something, and the panes of a splitter must share its height so that none hides content
// below while another stands partly empty.
inline std::vector<std::string> cutTexts(QWidget* window)
{
    using textfit::describe;
    std::vector<std::string> faults;
    const auto size = textfit::sizeText;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(w->window()) || !w->window()->isVisible())
            continue;
        QSize needed;
        QSize has = w->size();
        // What must show: a label's text where its alignment puts it, any other control whole.
        QRect shown = w->rect();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            has = label->contentsRect().size();
            needed = QSize(label->sizeHint().width() - (label->width() - has.width()), label->fontMetrics().height());
            if (label->wordWrap())
                needed = QSize(has.width(), label->heightForWidth(label->width()) - (label->height() - has.height()));
            shown = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        needed.expandedTo(QSize(1, 1)).boundedTo(has), label->contentsRect());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(w);
            const bool pictureOnly = !button->icon().isNull()
                && (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly));
            if (pictureOnly)
                needed = button->iconSize();
            else if (!button->text().isEmpty())
                needed = QSize(button->sizeHint().width(), button->fontMetrics().height());
            else
                continue;
        } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
            needed = QSize(w->sizeHint().width(), w->fontMetrics().height());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The editor inside a spin box or a combo box is judged with its box.
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            has = textfit::lineEditTextRoom(edit);
            needed = QSize(edit->fontMetrics().horizontalAdvance(text), edit->fontMetrics().height());
        } else if (auto* box = qobject_cast<QScrollArea*>(w)) {
            if (textfit::showsNothing(box))
                faults.push_back(describe(w) + " is an empty box");
            continue;
        } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            // The most a pane hides below and the most room a pane leaves empty.
            std::pair<int, const QScrollArea*> hidden{0, nullptr};
            std::pair<int, const QScrollArea*> empty{0, nullptr};
            for (int i = 0; i < splitter->count(); ++i) {
                if (!splitter->widget(i)->isVisibleTo(splitter))
                    continue;
                for (const QScrollArea* area : splitter->widget(i)->findChildren<QScrollArea*>()) {
                    if (!area->isVisibleTo(splitter) || !area->widget())
                        continue;
                    const int below = textfit::hiddenBelow(area);
                    hidden = std::max(hidden, std::make_pair(below, area));
                    empty = std::max(empty, std::make_pair(-below, area));
                }
            }
            if (hidden.first > 0 && empty.first > 0)
                faults.push_back(describe(hidden.second) + " hides " + std::to_string(hidden.first)
                                 + " px below while " + describe(empty.second) + " leaves "
                                 + std::to_string(empty.first) + " px empty");
            continue;
        } else {
            continue;
        }
        if (needed.width() > has.width() || needed.height() > has.height())
            faults.push_back(describe(w) + " needs " + size(needed) + ", has " + size(has));
        QRect rect = shown;
        for (QWidget* part = w; !part->isWindow(); part = part->parentWidget()) {
            rect.translate(part->pos());
            QWidget* parent = part->parentWidget();
            auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent) {
                if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                    && (rect.left() < 0 || rect.right() >= parent->width()))
                    faults.push_back(describe(w) + " cut at the side of " + describe(area));
                // What shows through the viewport goes on up; what is scrolled away is not shown.
                rect = rect.intersected(parent->rect());
                if (rect.isEmpty())
                    break;
                continue;
            }
            if (!parent->rect().contains(rect)) {
                faults.push_back(describe(w) + " cut by " + describe(parent));
                break;
            }
        }
    }
    return faults;
}

// Windows of their own, each made by its function under the name it is reported with.
using WindowMakers = std::vector<std::pair<const char*, std::function<QWidget*()>>>;

// Makes and shows each window at the size it opens with, and fails the test for every text
// of it that shows cut.
inline void expectTextsWhole(const WindowMakers& windows)
{
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        window->show();
        QApplication::processEvents();
        for (const std::string& fault : cutTexts(window.get()))
            ADD_FAILURE() << name << ": " << fault;
    }
}

// Runs the step, which must make a message box appear, and fails the test for every text of the
// box that shows cut; the box is then answered with its Cancel button, else its default one.
inline void expectMessageBoxWhole(const std::string& name, const std::function<void()>& step)
{
    auto seen = std::make_shared<bool>(false);
    {
        ModalAnswer<QMessageBox> answer(5000, [name, seen](QMessageBox* box) {
            *seen = true;
            for (const std::string& fault : cutTexts(box))
                ADD_FAILURE() << name << ": " << fault;
            answerWith(box, box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel) : defaultAnswer(box));
        });
        step();
    }
    EXPECT_TRUE(*seen) << name << ": no message box";
}
