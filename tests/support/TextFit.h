#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What of a window's texts shows cut, one line per fault. Every shown label, button, check
// box, spin box and combo box must be as wide as its size hint, which holds its text with the
// style's padding (a spin box's hint holds its lowest and its highest value, a combo box's its
// longest entry), and tall enough for a line of its text (a wrapped label for all its lines);
// and it must lie wholly inside each widget it lies in. Inside a scroll area only the width
// counts, and only while the area cannot scroll sideways; what it shows must show whole above it.
inline std::vector<std::string> cutTexts(QWidget* window)
{
    std::vector<std::string> faults;
    const auto describe = [](const QWidget* w) {
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        const QString id = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        return (text.isEmpty() ? id : id + QStringLiteral(" \"") + text + QLatin1Char('"')).toStdString();
    };
    const auto size = [](const QSize& s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); };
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
            const bool textShown = !button->text().isEmpty()
                && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull());
            if (!textShown)
                continue;
            needed = QSize(button->sizeHint().width(), button->fontMetrics().height());
        } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
            needed = QSize(w->sizeHint().width(), w->fontMetrics().height());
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
                    faults.push_back(describe(w) + " cut at the side of " + describe(area) + ": " + std::to_string(rect.left())
                                     + " to " + std::to_string(rect.right()) + " of " + std::to_string(parent->width())
                                     + " pixels");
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
