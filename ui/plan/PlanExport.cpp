/*
 * Exports the plan as a PNG picture or a DXF file, each with a dialog that asks for the path and a
 * function that does the work. The picture goes in steps: saveImage sets up g_export and starts
 * the drawing, onPictureMade starts the file write, and onPictureWritten or an earlier failure
 * leads to endExport, which frees it all and reports. saveImage can therefore return before the
 * file exists, and one picture export can run at a time. The DXF export finishes within its call.
 */
#include "ui/plan/PlanExport.h"

#include "document/home/HomeDocument.h"
#include "exchange/IExportManager.h"
#include "exchange/dxf/DxfExporter.h"
#include "foundation/Log.h"
#include "foundation/SignalSaferGroup.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QHomeScene2D.h"
#include "ui/plan/PictureFileWrite.h"
#include "ui/plan/PlanPicture.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/InputHold.h"
#include "widgets/PlainText.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <memory>
#include <utility>

namespace {

// The first selected file of an accepted dialog; empty when it was cancelled.
QString runDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString fileFailedText()
{
    return QStringLiteral("图片保存失败，无法写入该文件");
}

QString noMemoryText()
{
    return QStringLiteral("内存不足，无法生成图片");
}

QString reducedText(const PlanPictureFrame& frame)
{
    // Scale times kSceneScale gives the pixels per metre; three significant digits turn 33.333
    // into 33.3.
    return QStringLiteral("平面图太大，图片已缩小为每米 %1 像素（原为每米 %2 像素），共 %3 × %4 像素")
        .arg(QString::number(frame.scale * PlanStyle::kSceneScale, 'g', 3))
        .arg(PlanStyle::kSceneScale)
        .arg(frame.size.width())
        .arg(frame.size.height());
}

// The picture export under way: the user's input held, the picture made, then written.
struct ImageExport {
    ImageExport(const QString& path, std::function<void()> ended) : path(path), ended(std::move(ended)) {}
    // Otherwise a handler for each past export would stay connected to the application.
    ~ImageExport() { QObject::disconnect(quitting); }
    ImageExport(const ImageExport&) = delete;
    ImageExport& operator=(const ImageExport&) = delete;

    QString path;
    std::function<void()> ended;
    // Members end in reverse order, so the file write goes first and waits for its worker, then
    // the picture, and the input is released after both.
    InputHold hold;
    std::unique_ptr<PlanPicture> picture;
    std::unique_ptr<PictureFileWrite> write;
    // The design is being closed: what comes of the export is logged, not shown.
    bool closing = false;
    SignalSaferGroup connections;
    QMetaObject::Connection quitting;
};

ImageExport* g_export = nullptr;

// Lets the input go, then tells the user (nothing for an empty text) and whoever started it.
void endExport(QMessageBox::Icon icon, const QString& text)
{
    // g_export is emptied first, so that a new export may start from the message's event loop or
    // from `ended`.
    std::unique_ptr<ImageExport> ending(std::exchange(g_export, nullptr));
    const bool closing = ending->closing;
    const std::function<void()> ended = std::move(ending->ended);
    // The held input has to be let go before the message is shown, so that the user can answer it;
    // what is needed afterwards was taken out above.
    ending.reset();
    if (!text.isEmpty()) {
        if (closing)
            writeLog("plan picture: %s", text.toUtf8().constData());
        else
            showPlainMessage(nullptr, icon, QString(), text);
    }
    if (ended)
        ended();
}

void onPictureWritten(PictureFileWrite::Outcome outcome)
{
    switch (outcome) {
    case PictureFileWrite::Outcome::Written: {
        const PlanPictureFrame& frame = g_export->picture->frame();
        // The text is built before endExport runs, which destroys the picture that `frame` refers
        // to.
        endExport(QMessageBox::Information, frame.isReduced() ? reducedText(frame) : QString());
        return;
    }
    case PictureFileWrite::Outcome::FileFailed:
        endExport(QMessageBox::Critical, fileFailedText());
        return;
    case PictureFileWrite::Outcome::EncodingFailed:
        endExport(QMessageBox::Critical, noMemoryText());
        return;
    }
}

void onPictureMade()
{
    const PlanPicture& picture = *g_export->picture;
    switch (picture.state()) {
    case PlanPicture::State::Made:
        // The picture is kept while the file is written, because onPictureWritten still needs its
        // frame.
        g_export->write = std::make_unique<PictureFileWrite>(picture.image(), g_export->path, onPictureWritten);
        return;
    case PlanPicture::State::NoMemory:
        endExport(QMessageBox::Critical, noMemoryText());
        return;
    case PlanPicture::State::Working:
    case PlanPicture::State::Empty:
    case PlanPicture::State::GivenUp:
        // These states end the export with no message, but `ended` is still called.
        endExport(QMessageBox::NoIcon, QString());
        return;
    }
}

} // namespace

namespace PlanExport {

void saveImage(const QString& path, std::function<void()> ended)
{
    IView2D* view = IViewService2D::registeredView();
    auto* scene = view ? qobject_cast<QHomeScene2D*>(view->scene()) : nullptr;
    if (!scene || g_export) {
        if (g_export)
            writeLog("plan picture: not started, one is being exported");
        // Called even when nothing was started, so a caller waiting for the end is not left
        // hanging.
        if (ended)
            ended();
        return;
    }
    // From here on endExport calls `ended`, except when the program quits first and the export is
    // simply deleted.
    g_export = new ImageExport(path, std::move(ended));
    // The program's end waits for the worker, which would otherwise leave its temporary file.
    g_export->quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete std::exchange(g_export, nullptr); });
    if (HomeDocument* document = HomeDocument::current())
        g_export->connections.connectFunction(
            document->clearing, [](HomeDocument*) { g_export->closing = true; }, document);
    g_export->picture = std::make_unique<PlanPicture>(scene, onPictureMade);
    // Started only once g_export holds the picture, because onPictureMade reads it from there.
    g_export->picture->start();
}

void saveDxf(const QString& path)
{
    IExportManager* exports = IExportManager::service();
    // With no service the exporter is null, which is reported like a failed export.
    std::unique_ptr<DxfExporter> exporter(exports ? exports->createDxfExporter() : nullptr);
    if (!exporter || !exporter->exportFile(path))
        showPlainMessage(nullptr, QMessageBox::Critical, QString(), QStringLiteral("导出文件失败，可能文件被其它程序打开"));
    else if (exporter->leftOutCount() > 0)
        showPlainMessage(nullptr, QMessageBox::Warning, QString(), QStringLiteral("部分墙体、柱子或物体的坐标超出范围，未导出"));
}

void exportImage()
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    FileDialogDirKeeper keeper(&dialog, "importImg");
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QStringLiteral("PNG 图片 (*.png)"));
    // A name typed without an ending gets one: plan becomes plan.png.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    const QString path = runDialog(dialog);
    if (!path.isEmpty())
        saveImage(path);
}

void exportDxf()
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(QStringLiteral("导出CAD dxf文件"));
    dialog.setNameFilter(QStringLiteral("DXF 图纸 (*.dxf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    FileDialogDirKeeper keeper(&dialog, "expcadselect");
    const QString path = runDialog(dialog);
    if (!path.isEmpty())
        saveDxf(path);
}

} // namespace PlanExport
