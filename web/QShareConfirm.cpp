/*
 * Builds the dialog that asks for a title and consent before a model is shared. Construction lays
 * out the controls, renders both thumbnails into their files, loads them into the labels and
 * connects the slots last, so nothing done before that sets off a slot. A submit is accepted only
 * with a title and a ticked box. The caller then reads title() and the two thumbnail paths, and
 * must use the files while the dialog exists, because its destructor deletes them.
 */
#include "web/QShareConfirm.h"

#include "document/contents/HomeObject.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "web/WebHost.h"
#include "widgets/PlainText.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

namespace {

// A missing manager, symbol or definition gives an empty title, and the notice is then put
// together without a name.
QString symbolTitle(const QString& symbolUrl)
{
    const ISymbolManager* symbols = ISymbolManager::service();
    const DxfSymbol* symbol = symbols ? symbols->getSymbol(symbolUrl) : nullptr;
    const SymbolDefine* definition = symbol ? symbols->findSymbolDefine(symbol) : nullptr;
    return definition ? definition->title() : QString();
}

// A thumbnail of an earlier share must never pass for this one's: the file goes first, and
// one that the render did not vouch for goes again.
QString renderThumb(const QShareConfirm::ThumbRender& render, const QVector3D& direction, const char* file)
{
    const QString path = appFilePath(file);
    QFile::remove(path);
    // An empty render function counts as a failed render; calling it would throw.
    if (!render || !render(direction, path))
        QFile::remove(path);
    // The path is returned after a failed render too. It then names no file, and the label that
    // loads it stays without a picture.
    return path;
}

} // namespace

QShareConfirm::QShareConfirm(QWidget* parent, HomeObject* object, const ThumbRender& render) : QDialog(parent)
{
    // Must come first: the lines below write into the labels it creates.
    setupUi();
    homeObject = object;
    // The directions (1, 1, -1) and (-1, -1, -1) are opposite in x and y and share z, so the two
    // pictures show the object from opposing sides.
    thumbPath0 = renderThumb(render, QVector3D(1, 1, -1), kThumbFiles[0]);
    thumbPath1 = renderThumb(render, QVector3D(-1, -1, -1), kThumbFiles[1]);
    _lbThumb0->setPixmap(QPixmap(thumbPath0, "png"));
    _lbThumb1->setPixmap(QPixmap(thumbPath1, "png"));
    const QString symbol = object ? symbolTitle(object->symbolUrl()) : QString();
    _lbNotice->setText(tr("您将分享") + symbol + tr("的自定义模型和材质，请输入模型的标题，例如北欧风实木") + symbol);
    _lbError->hide();
    _lbError2->hide();
    connect(_txTitle, &QLineEdit::textChanged, this, &QShareConfirm::onTitleChange);
    connect(checkBox, &QCheckBox::stateChanged, this, &QShareConfirm::onAgreementCheck);
    connect(_btnSubmit, &QPushButton::clicked, this, &QShareConfirm::onSubmitClick);
    connect(_btnViewArgreement, &QPushButton::clicked, this, &QShareConfirm::onViewArgreementClick);
}

QShareConfirm::~QShareConfirm()
{
    // After a failed render there is no file to remove; the call then does nothing.
    QFile::remove(thumbPath0);
    QFile::remove(thumbPath1);
}

void QShareConfirm::setupUi()
{
    setObjectName("QShareConfirm");
    // Its controls stand where they are put: a larger window would only leave them in its corner.
    setFixedSize(560, 399);
    setWindowTitle(tr("分享模型"));
    // Sets the object name along with the position, so each control placed here can be found by
    // that name.
    const auto place = [this](QWidget* widget, const char* name, int x, int y, int w, int h) {
        widget->setObjectName(name);
        widget->setGeometry(x, y, w, h);
    };
    _txTitle = new QLineEdit(this);
    place(_txTitle, "_txTitle", 70, 210, 451, 20);
    _lbNotice = new QLabel(tr("TextLabel"), this);
    place(_lbNotice, "_lbNotice", 20, 20, 501, 16);
    // It names the symbol by the title a design or package gave it.
    _lbNotice->setTextFormat(Qt::PlainText);
    auto* label2 = new QLabel(tr("标题："), this);
    place(label2, "label_2", 28, 210, 40, 21);
    checkBox = new QCheckBox(tr("我同意设计素材共享协议"), this);
    place(checkBox, "checkBox", 50, 250, 161, 21);
    _btnViewArgreement = new QPushButton(tr("查看协议"), this);
    place(_btnViewArgreement, "_btnViewArgreement", 220, 250, 71, 23);
    _btnSubmit = new QPushButton(tr("确定"), this);
    place(_btnSubmit, "_btnSubmit", 360, 260, 81, 31);
    auto* cancel = new QPushButton(tr("取消"), this);
    place(cancel, "pushButton_3", 450, 260, 51, 31);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    _lbError = new QLabel(tr("请输入分享模型的标题"), this);
    place(_lbError, "_lbError", 70, 230, 151, 16);
    _lbError->setStyleSheet("color:#ff0000");
    _lbError2 = new QLabel(tr("必须认可共享协议"), this);
    place(_lbError2, "_lbError2", 70, 270, 161, 16);
    _lbError2->setStyleSheet("color:#ff0000");
    _lbThumb0 = new QLabel(this);
    place(_lbThumb0, "_lbThumb0", 120, 60, 128, 128);
    _lbThumb1 = new QLabel(this);
    place(_lbThumb1, "_lbThumb1", 310, 60, 128, 128);
}

QString QShareConfirm::title() const
{
    return _txTitle->text();
}

void QShareConfirm::onSubmitClick()
{
    // The title is tested first: with no title and an unticked box, this click shows only the
    // title error.
    if (_txTitle->text().isEmpty())
        _lbError->show();
    else if (checkBox->isChecked())
        accept();
    else
        _lbError2->show();
}

void QShareConfirm::onTitleChange(const QString&)
{
    // Any edit hides the error, even one that empties the field; the next submit tests the title
    // again.
    _lbError->hide();
}

void QShareConfirm::onAgreementCheck(int)
{
    // Reads the box and not the state argument. Unticking it shows the error at once, without
    // waiting for a submit.
    _lbError2->setVisible(!checkBox->isChecked());
}

void QShareConfirm::onViewArgreementClick()
{
    const QString address = webServiceUrl(WebEndpoint::ShareAgreement);
    // Without a browser to open it in, the user is told where the agreement is.
    if (!QDesktopServices::openUrl(QUrl(address)))
        showPlainMessage(this, QMessageBox::Information, tr("查看协议"),
                         tr("没有可以打开协议的浏览器。设计素材共享协议的地址：\n") + address);
}
