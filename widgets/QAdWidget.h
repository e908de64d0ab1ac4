#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// The advertising popup: a stay-on-top window without parent that shows one picture and
// opens the target web page when the picture is clicked. It deletes itself when closed.
class QAdWidget : public QWidget {
    Q_OBJECT
public:
    // Fetches an absolute URL and hands the body and whether the transfer failed to the
    // callable. The web layer passes its GET here, so this widget needs no network of its own.
    using ImageReply = std::function<void(QByteArray body, bool failed)>;
    using ImageFetch = std::function<void(const QString& url, ImageReply)>;

    explicit QAdWidget(QWidget* parent = nullptr);

    // Keeps the target URL (an "http://" or "https://" one, the only kind a click opens, gets
    // the pointing-hand cursor), then fetches the picture; the popup shows itself once the
    // picture has arrived. A popup whose picture cannot be fetched or shown is never shown
    // and deletes itself.
    void loadAd(const QString& imageUrl, const QString& targetUrl, const ImageFetch& fetch);
    // Shows the PNG bytes as the picture at their own size and shows the popup. Bytes that
    // are no PNG, or one beyond kMaxWebPictureSide, show nothing: the popup deletes itself.
    void onImageReply(const QByteArray& bytes);

    QToolButton* button() const { return m_button; }
    QString adUrl;

protected:
    bool event(QEvent* event) override;

private:
    // In the lower right corner of the primary display's available area, whole with the frame
    // a window manager gave it so far. A window manager's own choice may put it at the top of
    // the screen, over the main window's title strip and its window buttons.
    void placeInCorner();

    QToolButton* m_button;
    // Placed again once, when the window manager's frame is first known.
    bool m_placedFramed = false;
};
