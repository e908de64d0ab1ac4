#pragma once

#include <QLineEdit>

#include <functional>

class QMimeData;

// A line edit that takes one dropped local file: the drag is accepted only when it carries
// exactly one URL; a dropped local file goes to the drop handler when one is set, else it
// becomes the text. URLs of other schemes are ignored at the drop.
class QDragLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QDragLineEdit(QWidget* parent = nullptr);

    std::function<void(const QString& path)> dropHandler;

    // Whether a drag of this data may be dropped: exactly one URL in "text/uri-list".
    static bool acceptsDrag(const QMimeData* data);
    // The local path of the dropped data's first URL, or empty when it names no local file.
    static QString droppedLocalPath(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
