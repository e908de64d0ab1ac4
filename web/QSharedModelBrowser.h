#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWorkThread;

// One listed model: the table items that show its thumbnails, where its files are on the
// web service, and the thumbnails' bytes once fetched (empty for good when a fetch failed).
struct SharedModelRow {
    QTableWidgetItem* thumbItem0 = nullptr;
    QTableWidgetItem* thumbItem1 = nullptr;
    QString filePath;
    QByteArray thumb0;
    QByteArray thumb1;
};

// Lists the models others shared for one symbol, with their titles and two thumbnails that
// arrive from a worker thread while the list is already usable, and remembers the one the
// user picks to download.
class QSharedModelBrowser : public QDialog {
    Q_OBJECT
public:
    // Loads the list before it returns.
    QSharedModelBrowser(QWidget* parent, const QString& symbolUrl);
    ~QSharedModelBrowser() override;

    void onModelListReply(QByteArray body, bool isError);
    // Runs on the worker thread.
    void fetchThumbnails();

    // What "下载并使用" remembered: the archive's path below the service root, and the id.
    QString selectedZipUrl() const { return zipUrl; }
    QString selectedModelId() const { return modelId; }

    // Written before the worker starts, read-only for the row list afterwards.
    std::vector<SharedModelRow*> rows;

Q_SIGNALS:
    // From the worker, once a row's two thumbnails were fetched.
    void thumbReady(int row);

public Q_SLOTS:
    void onDownloadClick();
    void showThumb(int row);

private:
    QTableWidget* _tbModels = nullptr;
    QLabel* _lbEmpty = nullptr;
    QPushButton* _btnDownload = nullptr;
    QPushButton* _btnCancel = nullptr;
    QWorkThread* worker = nullptr;
    QString zipUrl;
    QString modelId;
};
