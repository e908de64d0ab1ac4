/*
 * Fills the form once, at construction; the address is escaped because the label reads its text as
 * HTML.
 */
#include "ui/QAbout.h"

#include "ui_QAbout.h"

#include "foundation/Log.h"
#include "web/WebHost.h"

QAbout::QAbout(QWidget* parent) : QDialog(parent), m_form(new Ui::QAbout)
{
    m_form->setupUi(this);
    m_form->_lbVersion->setText(QString::fromLatin1(getAppVersion()) + QStringLiteral(" beta"));
    const QString site = webSiteUrl();
    m_form->label_4->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
}

QAbout::~QAbout() = default;
