#include "ui/properties/QTexturePropertyRow.h"

#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "foundation/PictureSize.h"
#include "render/materials/TextureThumbnails.h"
#include "ui/properties/PathInsideDir.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/PlainText.h"
#include "widgets/QDragToolButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <cmath>

namespace {

const QSize kThumbnail(64, 64);

bool isTextureSuffix(const QString& suffix)
{
    static const QStringList suffixes{"jpg", "jpeg", "png", "tga"};
    return suffixes.contains(suffix.toLower());
}

// "inner:" and the file's path below the folder, lower-cased as every shipped name is; empty
// when the file is not below the folder, or when the lower-cased name would not find this
// very file there (a file of the user's with capitals in its name).
QString innerReference(const QString& folder, const QString& file)
{
    if (!isPathInsideDir(folder, file))
        return {};
    const QDir root(QFileInfo(folder).canonicalFilePath());
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    const QString relative = root.relativeFilePath(canonicalFile).toLower();
    if (QFileInfo(root.filePath(relative)).canonicalFilePath() != canonicalFile)
        return {};
    return QStringLiteral("inner:") + relative;
}

void refuse(const QString& path, const QString& reason)
{
    showPlainMessage(nullptr, QMessageBox::Warning, QStringLiteral("错误"), reason.arg(QDir::toNativeSeparators(path)));
}

// The picture of a file to embed, read no further than a picture of the size its header
// declares can reach; empty, with why not, when the engine would refuse it (no PNG, JPEG, BMP
// or TGA header, a size above the texture limits, fewer bytes than its header says) or the
// file runs on past its picture: such a picture would show no texture, and the design would
// carry its bytes for nothing.
QByteArray embeddablePicture(const QString& path, QString& why)
{
    const QString refused = QStringLiteral("贴图文件不是能用的图片（PNG、JPEG、BMP 或 TGA，每边至多 %1 像素，合计至多 %2 x %2 像素）：%3")
                                .arg(kTexturePictureLimits.maxSide)
                                .arg(std::int64_t(std::sqrt(double(kTexturePictureLimits.maxPixels))));
    QFile file;
    if (!openRegularFile(file, path) || file.size() == 0) {
        why = QStringLiteral("无法读取贴图文件，或文件是空的：%1");
        return {};
    }
    const bool mayBeTga = QFileInfo(path).suffix().compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0;
    const QByteArray head = file.read(kPictureMetadataBytes);
    const auto* data = reinterpret_cast<const unsigned char*>(head.constData());
    if (!pictureSizeFault(data, std::size_t(head.size()), file.size(), mayBeTga, kTexturePictureLimits).empty()
        || file.size() > maxPictureFileBytes(*declaredPictureSize(data, std::size_t(head.size()), mayBeTga))) {
        why = refused;
        return {};
    }
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = QStringLiteral("无法读取贴图文件，或文件是空的：%1");
        return {};
    }
    return head + rest;
}

} // namespace

QWidget* QTexturePropertyRow::createEditor()
{
    auto* editor = new QWidget;
    editor->resize(200, 66);
    m_button = new QDragToolButton(editor);
    m_button->setObjectName(QStringLiteral("textureButton"));
    m_button->setGeometry(0, 0, 66, 66);
    m_button->setIconSize(kThumbnail);
    m_button->dropHandler = [this](const QString& path) { onTextureDropped(path); };
    auto* hint = new QLabel(QStringLiteral("<- 拖放贴图文件"), editor);
    hint->ensurePolished();
    hint->setGeometry(68, 0, hint->sizeHint().width(), 20);
    editor->resize(hint->geometry().right() + 1, 66);
    connect(m_button, &QDragToolButton::clicked, this, &QTexturePropertyRow::onTextureClick);
    return editor;
}

void QTexturePropertyRow::setValue(void*)
{
    updateThumbnail();
}

QString QTexturePropertyRow::reference() const
{
    const auto* value = static_cast<const QString*>(valueAddress());
    return value ? *value : QString();
}

void QTexturePropertyRow::onTextureClick()
{
    if (!entity())
        return;
    QFileDialog dialog(nullptr);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("贴图图片 (*.png *.jpg *.jpeg *.tga)"));
    const std::string key = field()->name + "_texture";
    FileDialogDirKeeper keeper(&dialog, key.c_str());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (path.toLower() != reference())
        setTextureFile(path);
}

void QTexturePropertyRow::onTextureDropped(const QString& path)
{
    const QFileInfo file(path);
    if (file.isFile() && isTextureSuffix(file.suffix()))
        setTextureFile(path);
}

void QTexturePropertyRow::setTextureFile(const QString& path)
{
    EventBoundary::run("texture file", [&] { takeTextureFile(path); });
}

void QTexturePropertyRow::takeTextureFile(const QString& path)
{
    if (!entity())
        return;
    QString texture = innerReference(appFilePath("/engine/material/textures"), path);
    if (texture.isEmpty())
        texture = innerReference(appFilePath("/facility3d"), path);
    QFile shipped;
    if (!texture.isEmpty() && (!openRegularFile(shipped, path) || shipped.size() == 0)) {
        refuse(path, QStringLiteral("无法读取贴图文件，或文件是空的：%1"));
        return;
    }
    if (texture.isEmpty()) {
        QString why;
        const QByteArray bytes = embeddablePicture(path, why);
        if (bytes.isEmpty()) {
            refuse(path, why);
            return;
        }
        EmbedFileManager& files = EmbedFileManager::instance();
        const QString name = files.addFile(bytes, QFileInfo(path).suffix().toLower());
        if (name.isEmpty()) {
            refuse(path, files.hasRoomFor(bytes.size())
                             ? QStringLiteral("贴图文件的扩展名不能用于嵌入：%1")
                             : QStringLiteral("设计中嵌入的文件合计不能超过 %1 MB，放不下这张贴图：%2")
                                   .arg(EmbedFileManager::kMaxTotalBytes / (1024 * 1024)));
            return;
        }
        texture = QStringLiteral("embed:") + name;
    }
    writeValue<QString>(texture);
    updateThumbnail();
}

QTexturePropertyRow::~QTexturePropertyRow()
{
    if (TextureThumbnails* thumbnails = TextureThumbnails::installed())
        thumbnails->forget(this);
}

void QTexturePropertyRow::updateThumbnail()
{
    // Until the reference's thumbnail comes, the button shows none rather than another's.
    m_button->setIcon(QIcon());
    if (TextureThumbnails* thumbnails = TextureThumbnails::installed()) {
        thumbnails->start(this, reference(), kThumbnail, [this](const QImage& thumbnail) {
            m_button->setIcon(thumbnail.isNull() ? QIcon() : QIcon(QPixmap::fromImage(thumbnail)));
        });
    }
}
