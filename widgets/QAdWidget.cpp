#include "widgets/QAdWidget.h"

#include "foundation/Log.h"
#include "widgets/BoundedPicture.h"
#include "widgets/OpenWithShell.h"
#include "widgets/QClickBinder.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

// The target comes from the service and goes to the desktop's opener: only a web page may
// go out, never a local file, another program's scheme or text that reads as an option.
bool isWebLink(const QString& url)
{
    const QUrl link(url);
    return (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))
        && !link.host().isEmpty();
}

} // namespace

QAdWidget::QAdWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("QAdWidget"));
    setWindowTitle(QStringLiteral("广告"));
    resize(400, 300);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("toolButton"));
    m_button->setGeometry(0, 0, 171, 111);
    m_button->setIconSize(QSize(100, 100));
    QClickBinder::bind(m_button, [this] {
        if (isWebLink(adUrl))
            openWithShell(adUrl.toLocal8Bit().toStdString());
    });
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void QAdWidget::loadAd(const QString& imageUrl, const QString& targetUrl, const ImageFetch& fetch)
{
    adUrl = targetUrl;
    if (isWebLink(adUrl))
        m_button->setCursor(Qt::PointingHandCursor);
    fetch(imageUrl, [this](const QByteArray& bytes, bool failed) {
        if (failed)
            deleteLater();
        else
            onImageReply(bytes);
    });
}

void QAdWidget::onImageReply(const QByteArray& bytes)
{
    const QImage image = decodeBoundedPng(bytes);
    if (image.isNull()) {
        writeLog("ad: the picture is no PNG of at most %d pixels a side; no popup", kMaxWebPictureSide);
        deleteLater();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_button->setIcon(QIcon(pixmap));
    resize(image.size());
    m_button->resize(image.size());
    m_button->setIconSize(image.size());
    placeInCorner();
    show();
    placeInCorner();
}

void QAdWidget::placeInCorner()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect framed = frameGeometry();
    const QSize outside = framed.size();
    // A window's position is its frame's.
    move(std::max(area.left(), area.right() + 1 - outside.width()),
         std::max(area.top(), area.bottom() + 1 - outside.height()));
}

bool QAdWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
    if (!m_placedFramed && (type == QEvent::Move || type == QEvent::Resize) && isVisible()
        && frameGeometry() != geometry()) {
        m_placedFramed = true;
        placeInCorner();
    }
    return handled;
}
