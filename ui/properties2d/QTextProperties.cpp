#include "ui/properties2d/QTextProperties.h"

#include "document/contents/HomeText.h"
#include "document/home/DesignWeight.h"
#include "document/home/EntityHoldings.h"
#include "document/home/HomeDocument.h"
#include "foundation/PropertyEditRecorder.h"
#include "plan2d/SignalBlocker.h"
#include "ui/DesignLimitMessages.h"
#include "ui/properties2d/Millimetres.h"
#include "ui_QTextProperties.h"
#include "widgets/QSpinBinder.h"
#include "widgets/ShownValues.h"

#include <QColorDialog>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QTextCursor>
#include <algorithm>

namespace {
// Writes a field of the label, when its class has it with the type, and announces it; the
// label measures itself again and its views follow.
template<class T>
void writeField(HomeText* text, const char* name, int typeCode, const T& value)
{
    ClassDefinitionBase::Field* field = text->classDefinition()->findField(name);
    if (!field || field->type != typeCode)
        return;
    *static_cast<T*>(field->valueAddress(text)) = value;
    text->fieldChanged.emit(field, text);
}
} // namespace

QTextProperties::QTextProperties() : m_form(std::make_unique<Ui::QTextProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    connect(m_form->_spSize, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
    connect(m_form->_btnColor, SIGNAL(clicked()), this, SLOT(onColorClick()));
    connect(m_form->_cmbFont, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(onFontChange(const QString&)));
    QSpinBinder::bindValue(m_form->_spPositionX, [this](double x) { onPositionChange(true, x); });
    QSpinBinder::bindValue(m_form->_spPositionY, [this](double y) { onPositionChange(false, y); });
    QSpinBinder::bindValue(m_form->_spRotate, [this](double degrees) { onRotateChange(degrees); });
    m_form->_txText->installEventFilter(this);
}

QTextProperties::~QTextProperties() = default;

void QTextProperties::updateFromEntity(HomeEntityBase* entity)
{
    const SignalBlocker blocker(m_form->_spRotate, m_form->_spPositionX, m_form->_spPositionY, m_form->_txText,
                                m_form->_spSize, m_form->_cmbFont);
    auto* text = static_cast<HomeText*>(entity);
    setCurrentEntity(text);
    const Vector2 position = text->position();
    showNumber(m_form->_spPositionX, millimetresOf(position.x));
    showNumber(m_form->_spPositionY, millimetresOf(position.y));
    showPlainText(m_form->_txText, text->text());
    showNumber(m_form->_spRotate, text->rotation());
    showNumber(m_form->_spSize, millimetresOf(text->fontSize()));
    // A family the list does not offer (new labels' "宋体" on a system without it) shows as
    // the family the label is drawn in instead; the text keeps its family.
    int family = m_form->_cmbFont->findText(text->fontFamily());
    if (family < 0)
        family = m_form->_cmbFont->findText(QFontInfo(QFont(text->fontFamily())).family());
    m_form->_cmbFont->setCurrentIndex(family);
    updateButtonColor(text->color());
}

void QTextProperties::onPositionChange(bool xBox, double millimetres)
{
    edit<HomeText>("text position edit", [this, xBox, millimetres](HomeText* text) {
        const Vector2 position = withComponent(text->position(), xBox, millimetres);
        record(text, "position");
        text->setPosition(position);
    });
}

void QTextProperties::onRotateChange(double degrees)
{
    edit<HomeText>("text rotation edit", [this, degrees](HomeText* text) {
        record(text, "rotate");
        text->setRotation(static_cast<float>(degrees));
    });
}

bool QTextProperties::eventFilter(QObject* watched, QEvent* event)
{
    // Typing into the box is one edit, however slow, until the box loses the focus.
    if (watched == m_form->_txText && event->type() == QEvent::FocusOut)
        EventBoundary::run("text box left", [this] { recorder().finishStep(); });
    return IPropertyWidget::eventFilter(watched, event);
}

void QTextProperties::onTextChange()
{
    edit<HomeText>("text edit", [this](HomeText* text) {
        const QString typed = m_form->_txText->toPlainText();
        // The box takes no text its design's file could not hold: the keystroke or paste that
        // would pass the limit is taken back, and the user told why.
        if (static_cast<std::size_t>(typed.toUtf8().size()) > EntityHoldings::kMaxTextBytes) {
            takeBackTyping(text->text());
            tellTextTooLong();
            return;
        }
        HomeDocument* document = HomeDocument::current();
        const DesignLimit limit =
            document ? document->weight().limitPassedIfSet(text, "text", typed) : DesignLimit::None;
        if (limit != DesignLimit::None) {
            takeBackTyping(text->text());
            tellChangeRefused(limit);
            return;
        }
        recorder().recordContinuedWrite(text, "text");
        text->setText(typed);
    });
}

void QTextProperties::takeBackTyping(const QString& kept)
{
    QTextEdit* box = m_form->_txText;
    // The cursor goes back to where the edit began.
    const int grown = box->toPlainText().length() - kept.length();
    const int at = std::clamp(box->textCursor().position() - std::max(grown, 0), 0, int(kept.length()));
    {
        const SignalBlocker blocker(box);
        showPlainText(box, kept);
    }
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(at);
    box->setTextCursor(cursor);
}

void QTextProperties::onFontChange(const QString& family)
{
    edit<HomeText>("text font edit", [this, &family](HomeText* text) {
        record(text, "fontFamily");
        writeField(text, "fontFamily", FieldString, family);
    });
}

void QTextProperties::onSizeChange()
{
    edit<HomeText>("text size edit", [this](HomeText* text) {
        record(text, "fontSize");
        text->setScalarField("fontSize", metresOf(m_form->_spSize->value()));
    });
}

void QTextProperties::onColorClick()
{
    EventBoundary::run("text colour edit", [this] {
        HomeText* text = static_cast<HomeText*>(currentEntity());
        if (!text)
            return;
        const WeakRef<HomeEntityBase> chosenFor(text);
        // Qt's own dialog on every platform, so that it shows the alpha channel everywhere.
        const QColor colour = QColorDialog::getColor(text->color(), nullptr, QString(),
                                                     QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        // The dialog ran its own event loop: the text may have ended or been undone meanwhile.
        if (!colour.isValid() || !chosenFor || currentEntity() != chosenFor.get())
            return;
        record(text, "color");
        writeField(text, "color", FieldColor, colour);
        updateButtonColor(colour);
    });
}

void QTextProperties::updateButtonColor(const QColor& color)
{
    const QString sheet = QString::asprintf("background-color: rgb(%d,%d,%d)", color.red(), color.green(), color.blue());
    // Every refresh comes here; a sheet set again restyles the button for nothing.
    if (m_form->_btnColor->styleSheet() != sheet)
        m_form->_btnColor->setStyleSheet(sheet);
}
