#include "widgets/PlainText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>

namespace {

// A window manager draws a box's title in a bar that also holds the box's icon and buttons:
// a box only as wide as a short text leaves the title a few letters ("D... vo" under openbox).
// The box takes the width of its title, in the title bar's font at up to this much larger,
// and this much beside it for what the bar holds besides.
constexpr double kTitleFontAllowance = 1.5;
constexpr int kTitleBarRoom = 120;

class TitledMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // The title the window manager shows: a box without one of its own shows the program's.
    QString shownTitle() const
    {
        return windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : windowTitle();
    }
    int titleWidth() const
    {
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        return int(metrics.horizontalAdvance(shownTitle()) * kTitleFontAllowance) + kTitleBarRoom;
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box fixes its size to the least its layout takes, here and at each later layout
        // request: the text's label is made that much wider.
        if (QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label && layout()) {
            label->setWordWrap(false);
            layout()->activate();
            const int missing = titleWidth() - layout()->totalMinimumSize().width();
            if (missing > 0)
                label->setMinimumWidth(label->minimumSizeHint().width() + missing);
        }
        QMessageBox::showEvent(event);
    }
};

} // namespace

void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    askPlain(parent, icon, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton askPlain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                     const QString& informativeText)
{
    TitledMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (!informativeText.isEmpty()) {
        box.setInformativeText(informativeText);
        // The box gives its own format to its main text only.
        if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString plainToolTip(const QString& text)
{
    // A tooltip reads its text as markup only when it looks like markup; such text is
    // escaped into markup that shows it unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}
