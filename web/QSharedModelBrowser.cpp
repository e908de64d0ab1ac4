/*
 * Fills a table with the models shared for one symbol and remembers the one the user picks. The
 * constructor builds the table and requests the list; onModelListReply turns the reply into table
 * rows and matching entries in rows, then starts the worker. There fetchThumbnails stores the
 * picture bytes in those entries and emits thumbReady, and showThumb makes icons of them back in
 * the GUI thread. Table row i and rows[i] stand for the same model, so both must be added
 * together.
 */
#include "web/QSharedModelBrowser.h"

#include "foundation/QWorkThread.h"
#include "web/HttpTransport.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "web/WebReplies.h"
#include "widgets/BoundedPicture.h"
#include "widgets/PlainText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Two pixels more than the 128 pixel icons need.
const int kRowHeight = 130;
// Both roles are set on the title item in column 0, which is where onDownloadClick reads them.
const int kPathRole = Qt::UserRole;
const int kIdRole = Qt::UserRole + 1;

// Bytes that do not decode to an image give an empty icon, so the cell stays blank. It makes a
// QPixmap and therefore belongs in the GUI thread.
QIcon thumbIcon(const QByteArray& png)
{
    const QImage image = decodeBoundedPng(png);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

QSharedModelBrowser::QSharedModelBrowser(QWidget* parent, const QString& symbolUrl) : QDialog(parent)
{
    setObjectName("QSharedModelBrowser");
    resize(675, 351);
    setWindowTitle(tr("下载模型"));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    _tbModels = new QTableWidget(this);
    _tbModels->setObjectName("_tbModels");
    _tbModels->setColumnCount(4);
    _tbModels->setSelectionMode(QAbstractItemView::SingleSelection);
    _tbModels->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tbModels->setIconSize(QSize(128, 128));
    _tbModels->setHorizontalHeaderLabels({tr("模型名称"), tr("预览图一"), tr("预览图二"), QString()});
    _tbModels->verticalHeader()->hide();
    // Said inside the empty list, once the service answered that nobody shared a model.
    auto* emptyLayout = new QVBoxLayout(_tbModels->viewport());
    _lbEmpty = new QLabel(tr("还没有人分享这个物件的模型"), _tbModels->viewport());
    _lbEmpty->setObjectName("_lbEmpty");
    _lbEmpty->hide();
    emptyLayout->addWidget(_lbEmpty, 0, Qt::AlignCenter);
    verticalLayout->addWidget(_tbModels);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(6);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    _btnDownload = new QPushButton(tr("下载并使用"), this);
    _btnDownload->setObjectName("_btnDownload");
    horizontalLayout->addWidget(_btnDownload);
    _btnCancel = new QPushButton(tr("取消"), this);
    _btnCancel->setObjectName("_btnCancel");
    horizontalLayout->addWidget(_btnCancel);
    connect(_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    int column = 0;
    // In column order: the title gets 210, each thumbnail 132 for its 128 pixel icon, and the last
    // column 64.
    for (int width : {210, 132, 132, 64})
        _tbModels->setColumnWidth(column++, width);

    // Without a current row there is nothing to download.
    _btnDownload->setEnabled(false);
    // The lambda takes just the first argument of the signal, the new row, which is -1 when no
    // cell is current.
    connect(_tbModels, &QTableWidget::currentCellChanged, this,
            [this](int row) { _btnDownload->setEnabled(row >= 0); });

    // Connected before the request, because the reply starts the worker. The signal is emitted in
    // the worker thread while the dialog lives in the GUI thread, so Qt queues the call and
    // showThumb runs in the GUI thread.
    connect(this, &QSharedModelBrowser::thumbReady, this, &QSharedModelBrowser::showThumb);
    // The symbol's address is encoded so that characters such as "&" in it cannot end the
    // parameter early.
    webGet(this, WebEndpoint::SharedModels + QStringLiteral("?symbolUrl=") + encodeQueryValue(symbolUrl),
           [this](QByteArray body, bool isError) { onModelListReply(body, isError); });
    connect(_btnDownload, &QPushButton::clicked, this, &QSharedModelBrowser::onDownloadClick);
}

QSharedModelBrowser::~QSharedModelBrowser()
{
    // The worker writes into the rows: it is interrupted (its request ends at once) and
    // waited for before they go.
    delete worker;
    worker = nullptr;
    // Only the entries are deleted here; the table items they point to belong to the table.
    for (SharedModelRow* row : rows)
        delete row;
}

void QSharedModelBrowser::onModelListReply(QByteArray body, bool isError)
{
    // The rows may change only while no worker reads them.
    delete worker;
    worker = nullptr;
    const SharedModelList list = isError ? SharedModelList() : readSharedModelList(body);
    for (const SharedModelListing& model : list.models) {
        // The count before the insertion is the new row's index, and also the index row0 gets in
        // rows below.
        const int row = _tbModels->rowCount();
        _tbModels->insertRow(row);
        auto* titleItem = new QTableWidgetItem(model.title);
        titleItem->setData(kPathRole, model.filePath);
        titleItem->setData(kIdRole, model.id);
        // The thumbnail items are made empty now, so that showThumb only has to set icons on them
        // later.
        auto* row0 = new SharedModelRow;
        row0->thumbItem0 = new QTableWidgetItem();
        row0->thumbItem1 = new QTableWidgetItem();
        row0->filePath = model.filePath;
        _tbModels->setItem(row, 1, row0->thumbItem0);
        _tbModels->setItem(row, 2, row0->thumbItem1);
        _tbModels->setItem(row, 0, titleItem);
        _tbModels->setRowHeight(row, kRowHeight);
        rows.push_back(row0);
    }
    // An error page parses as elements that are no models; a list of nobody's models is an
    // empty root.
    if (!list.readable || (list.models.empty() && list.skipped > 0)) {
        showPlainMessage(this, QMessageBox::Critical, QString(), tr("无法获取分享的模型列表，请检查网络后再试"));
        return;
    }
    // An empty list gets this far only when nothing was skipped: no models with 3 skipped elements
    // shows the box above, while 2 models with 1 skipped are listed without a word.
    _lbEmpty->setVisible(list.models.empty());
    // From here on rows must not grow or shrink: the worker walks it without a lock.
    worker = new QWorkThread(this);
    worker->work.connect(this, &QSharedModelBrowser::fetchThumbnails);
    worker->start();
}

void QSharedModelBrowser::fetchThumbnails()
{
    // Interruption is tested once per row, before its two requests.
    for (std::size_t i = 0; i < rows.size() && !worker->isInterruptionRequested(); ++i) {
        SharedModelRow* row = rows[i];
        // The reply must have been handled when httpGet returns, since thumbReady follows
        // directly. A failed fetch leaves the bytes empty and the row is announced all the same.
        httpGet(row->filePath + "_thumb0.png", [row](QByteArray body, bool isError) {
            if (!isError)
                row->thumb0 = body;
        }, false, kMaxPictureReplyBytes);
        httpGet(row->filePath + "_thumb1.png", [row](QByteArray body, bool isError) {
            if (!isError)
                row->thumb1 = body;
        }, false, kMaxPictureReplyBytes);
        // Sent after both writes to this row; the worker does not touch the row again, so the GUI
        // thread can read its bytes without a lock.
        Q_EMIT thumbReady(static_cast<int>(i));
    }
}

void QSharedModelBrowser::showThumb(int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    rows[row]->thumbItem0->setIcon(thumbIcon(rows[row]->thumb0));
    rows[row]->thumbItem1->setIcon(thumbIcon(rows[row]->thumb1));
}

void QSharedModelBrowser::onDownloadClick()
{
    const int row = _tbModels->currentRow();
    QTableWidgetItem* item = row >= 0 ? _tbModels->item(row, 0) : nullptr;
    if (!item)
        return;
    // The archive's path is built from the same base as the thumbnails: "a/b" gives "a/b.zip"
    // beside "a/b_thumb0.png" and "a/b_thumb1.png".
    zipUrl = item->data(kPathRole).toString() + ".zip";
    modelId = item->data(kIdRole).toString();
    accept();
}
