#include "ui/plan/PlanExport.h"

#include "document/home/HomeDocument.h"
#include "exchange/IExportManager.h"
#include "exchange/dxf/DxfExporter.h"
#include "foundation/Files.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/QHomeScene2D.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/PlainText.h"

#include <QBuffer>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QPainter>

#include <memory>

namespace {

constexpr float kScenePerMetre = 70;
constexpr int kMargin = 20;

// The first selected file of an accepted dialog; empty when it was cancelled.
QString runDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The picture as PNG bytes; empty when it cannot be encoded.
QByteArray pngOf(const QPixmap& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "png"))
        return {};
    return png;
}

} // namespace

namespace PlanExport {

QPixmap planImage(QGraphicsScene* scene, const Box2d& bounds)
{
    if (!scene || bounds.isEmpty())
        return QPixmap();
    // A design just opened may still have items to come.
    if (auto* plan = qobject_cast<QHomeScene2D*>(scene))
        plan->finishItems();
    const Vector2 size = bounds.size();
    const double width = double(size.x) * kScenePerMetre + kMargin;
    const double height = double(size.y) * kScenePerMetre + kMargin;
    // QPixmap's sides are ints, and a far-flung plan must give a refusal, not an overflow.
    if (!(width < 32767 && height < 32767))
        return QPixmap();
    QPixmap image(static_cast<int>(width), static_cast<int>(height));
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);

    const Box2d scaled = bounds * kScenePerMetre;
    const QRectF source(int(scaled.min.x), int(scaled.min.y), int(scaled.size().x), int(scaled.size().y));
    const QRectF target(kMargin, kMargin, image.width() - 2 * kMargin, image.height() - 2 * kMargin);
    QPainter painter(&image);
    // The plan view shows plan y upwards; the picture turns the scene over the same way. The
    // target, with equal margins above and below, is its own mirror image.
    painter.translate(0, image.height());
    painter.scale(1, -1);
    scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
    return image;
}

void saveImage(const QString& path)
{
    HomeDocument* document = HomeDocument::current();
    IView2D* view = IViewService2D::registeredView();
    if (!document || !view)
        return;
    const Box2d bounds = document->getBounds2d();
    if (bounds.isEmpty())
        return;
    // Encoded first and written through a temporary file: a full disk leaves the old file
    // as it was, never a cut picture.
    const QByteArray png = pngOf(planImage(view->scene(), bounds));
    if (png.isEmpty() || !writeFileBytes(png, path))
        showPlainMessage(nullptr, QMessageBox::Critical, QString(), QStringLiteral("图片保存失败，无法写入该文件"));
}

void saveDxf(const QString& path)
{
    IExportManager* exports = IExportManager::service();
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
