/*
 * Shows the help folder's pages in a text browser. Loading turns page files into sorted entries
 * and images into resources of one document, then adds to the index file the pages it lacks. After
 * that the buttons only move m_current through the entries; each move reads the page file anew and
 * puts its HTML into the same document, which keeps the images available.
 */
#include "ui/QHelpWidget.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "widgets/QClickBinder.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// A page's path is this text with the file name appended, such as "/help/2_walls.htm", so the
// trailing slash is needed.
const char* const kHelpFolder = "/help/";
const char* const kIndexFile = "/help/pageIndex.xml";
} // namespace

float helpPageOrder(const QString& fileName)
{
    bool ok = false;
    // "2.5_walls.htm" gives 2.5. A name without "_" is tried whole, so "intro.htm" fails to
    // convert and gives 0.
    const float order = fileName.section(QLatin1Char('_'), 0, 0).toFloat(&ok);
    // "nan_..." reads as a number, and a NaN would leave the sort without an order.
    return ok && std::isfinite(order) ? order : 0.0f;
}

QHelpWidget::QHelpWidget(QWidget* parent)
    : QWidget(parent)
{
    // The widgets must exist before loadPages, which fills the text view and sets the buttons'
    // state.
    buildForm();
    loadPages();
    m_lbVerInfo->setText(QStringLiteral("筑栖 ") + QString::fromLatin1(getAppVersion()));
    m_textEdit->setReadOnly(true);
    QClickBinder::bind(m_btnNextDoc, [this] { showNextPage(); });
    QClickBinder::bind(m_btnPrevDoc, [this] { showPreviousPage(); });
    QClickBinder::bind(m_btnClose, [this] { close(); });
}

void QHelpWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier goes on to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QHelpWidget::~QHelpWidget() = default;

void QHelpWidget::buildForm()
{
    setObjectName(QStringLiteral("QHelpWidget"));
    resize(555, 479);
    setWindowTitle(QStringLiteral("帮助"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_btnPrevDoc = new QPushButton(QStringLiteral("<<上一篇"), this);
    m_btnPrevDoc->setObjectName(QStringLiteral("_btnPrevDoc"));
    m_btnNextDoc = new QPushButton(QStringLiteral("下一篇>>"), this);
    m_btnNextDoc->setObjectName(QStringLiteral("_btnNextDoc"));
    m_lbVerInfo = new QLabel(QStringLiteral("TextLabel"), this);
    m_lbVerInfo->setObjectName(QStringLiteral("_lbVerInfo"));
    m_lbVerInfo->setMinimumWidth(150);
    row->addWidget(m_btnPrevDoc);
    row->addWidget(m_btnNextDoc);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_lbVerInfo);
    m_btnClose = new QPushButton(QStringLiteral("关闭"), this);
    m_btnClose->setObjectName(QStringLiteral("_btnClose"));
    row->addWidget(m_btnClose);
    column->addLayout(row);
    m_textEdit = new QTextBrowser(this);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    // Links inside a page go nowhere: the document holds the page and its images, and a
    // followed link would replace both.
    m_textEdit->setOpenLinks(false);
    column->addWidget(m_textEdit);
}

void QHelpWidget::loadPages()
{
    m_entries.clear();
    // A fresh document drops the images of an earlier load. The old one is deleted only after the
    // view has its replacement, so the view never holds a freed document; on the first load it is
    // null and the delete does nothing.
    QTextDocument* previous = m_document;
    m_document = new QTextDocument(this);
    m_textEdit->setDocument(m_document);
    delete previous;

    const QFileInfoList files =
        QDir(appFilePath(kHelpFolder)).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // The match is exact and case-sensitive: "a.html" and "A.HTM" are not taken as pages.
        if (name.endsWith(QLatin1String(".htm"))) {
            m_entries.push_back({helpPageOrder(name), kHelpFolder + name, name});
        } else if (name.endsWith(QLatin1String(".png"))) {
            QImage image;
            if (image.load(file.absoluteFilePath(), "PNG"))
                m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
            else
                writeLog("help: %s is no readable PNG image", file.absoluteFilePath().toLocal8Bit().constData());
        }
    }
    // Equal numbers keep no order of their own; the name makes the order the same every time.
    std::sort(m_entries.begin(), m_entries.end(), [](const HelpFileEntry& a, const HelpFileEntry& b) {
        // Compared as numbers, 2 comes before 10, which a sort by name would reverse. Pages
        // without a number count as 0 and precede the positive ones.
        return a.order != b.order ? a.order < b.order : a.fileName < b.fileName;
    });
    // Runs after the sort, so pages new to the index are appended in reading order.
    indexPages();
    m_current = 0;
    if (!m_entries.empty())
        showPage(m_entries.front().path);
    updateButtons();
}

void QHelpWidget::updateButtons()
{
    // With three pages, index 0 enables only "next", 1 enables both and 2 only "previous". With no
    // pages both tests fail and both buttons are off.
    m_btnPrevDoc->setEnabled(m_current > 0);
    m_btnNextDoc->setEnabled(m_current + 1 < static_cast<int>(m_entries.size()));
}

void QHelpWidget::indexPages()
{
    // Entries read from the index keep their place and content, even when no page file of that
    // name is there; a page file not yet listed gets an entry holding just its name.
    m_pages.clear();
    const QString indexPath = appFilePath(kIndexFile);
    loadHelpPageIndex(m_pages, indexPath);
    for (const HelpFileEntry& entry : m_entries) {
        const bool listed = std::any_of(m_pages.begin(), m_pages.end(),
                                        [&](const HelpPagePtr& page) { return page->fileName == entry.fileName; });
        if (!listed) {
            HelpPagePtr page(new HelpPage);
            page->fileName = entry.fileName;
            m_pages.push_back(std::move(page));
        }
    }
    // Written on every load, also when nothing was added.
    saveHelpPageIndex(m_pages, indexPath);
}

void QHelpWidget::showPage(const QString& path)
{
    const QString file = appFilePath(path);
    // No bytes can mean a blank page or a missing file, so only the missing one is logged; the
    // view is blank either way.
    const QByteArray bytes = readFileBytes(file);
    if (bytes.isEmpty() && !fileExists(file))
        writeLog("help: the page %s has gone", file.toLocal8Bit().constData());
    // On the document itself: the view's own setHtml would clear the document's images.
    m_document->setHtml(QString::fromUtf8(bytes));
    m_textEdit->setDocument(m_document);
    // The view's cursor moved along with the new text to its end and took the view along;
    // a page opens at its top.
    m_textEdit->moveCursor(QTextCursor::Start);
    m_textEdit->verticalScrollBar()->setValue(0);
}

void QHelpWidget::showNextPage()
{
    // The cast makes the bound -1 for an empty list; in the unsigned size type, 0 - 1 would wrap
    // and let the index run past the end.
    if (m_current < static_cast<int>(m_entries.size()) - 1) {
        ++m_current;
        showPage(m_entries[m_current].path);
    }
    updateButtons();
}

void QHelpWidget::showPreviousPage()
{
    if (m_current >= 1) {
        --m_current;
        showPage(m_entries[m_current].path);
    }
    updateButtons();
}
