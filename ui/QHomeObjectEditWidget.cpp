/*
 * Lets the user import, share or download the model of the furniture selected in 3D.
 * setCurrentEntity keeps the object only if its entity is furniture and ties the signal
 * connections to that selection. Each click handler asks for the entity afresh and does nothing
 * without one. The share button follows the entity's customModel field through fieldChanged, so
 * the import and download handlers leave it alone.
 */
#include "ui/QHomeObjectEditWidget.h"

#include "document/contents/HomeObject.h"
#include "exchange/FbxModelConverter.h"
#include "exchange/VellConvertException.h"
#include "render/engine/ObjectThumbRenderer.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "web/QSharedModelBrowser.h"
#include "web/SharedModelActions.h"
#include "web/SharedModelPackage.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/PlainText.h"

#include <QFileDialog>
#include <QPushButton>

namespace {

// One factory serves all panels. Being a local static, it is built at first use and so does not
// depend on the initialisation order of other files.
QHomeObjectEditWidget::ThumbRenderFactory& thumbRenderFactory()
{
    static QHomeObjectEditWidget::ThumbRenderFactory factory;
    return factory;
}

// The engine's thumbnail renderer, drawing only what the selection outlines.
QShareConfirm::ThumbRender engineThumbRender(ObjectBase3d* object)
{
    return [object](const QVector3D& direction, const QString& path) {
        return ObjectThumbRenderer::instance()->render(object->sceneNode(), object->highlightEntities(),
                                                       Ogre::Vector3(direction.x(), direction.y(), direction.z()), path);
    };
}

HomeObject* furnitureOf(ObjectBase3d* object)
{
    // Null for no object as well as for an entity of another type, so callers need a single check.
    return object ? dynamic_cast<HomeObject*>(object->entity()) : nullptr;
}

} // namespace

QHomeObjectEditWidget::QHomeObjectEditWidget(QWidget* parent) : Q3dControlWidget(parent)
{
    setObjectName("QHomeObjectEditWidget");
    resize(221, 89);
    setWindowTitle(tr("家具物件操作面板"));
    const auto button = [this](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setGeometry(x, y, w, h);
        return made;
    };
    _btnImportFBX = button("_btnImportFBX", tr("导入模型"), 10, 10, 61, 31);
    _btnShareRes = button("_btnShareRes", tr("分享模型"), 150, 10, 61, 31);
    _btnDownload = button("_btnDownload", tr("下载模型"), 80, 10, 61, 31);
    _btnSaveMatDef = button("_btnSaveMatDef", tr("MaterialAsDefault"), 90, 60, 121, 23);
    connect(_btnImportFBX, &QPushButton::clicked, this, &QHomeObjectEditWidget::onImportFBXClick);
    connect(_btnShareRes, &QPushButton::clicked, this, &QHomeObjectEditWidget::onShareResClick);
    connect(_btnDownload, &QPushButton::clicked, this, &QHomeObjectEditWidget::onDownloadClick);
    connect(_btnSaveMatDef, &QPushButton::clicked, this, &QHomeObjectEditWidget::onSaveMatDefClick);
    _btnSaveMatDef->hide();
}

QHomeObjectEditWidget::~QHomeObjectEditWidget()
{
    // Runs while the widget is still whole, so no entity signal reaches a half-destroyed panel.
    currentObject = nullptr;
    objectBinder = nullptr;
    connections.clear();
}

void QHomeObjectEditWidget::setThumbRenderFactory(ThumbRenderFactory factory)
{
    // An empty factory brings back the engine's renderer, because onShareResClick tests it before
    // use.
    thumbRenderFactory() = std::move(factory);
}

void QHomeObjectEditWidget::setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode*)
{
    // An object that is not furniture counts as no selection at all.
    ObjectBase3d* furniture = furnitureOf(object) ? object : nullptr;
    // Selecting the same object again keeps its connections, so a field change is not handled
    // twice; the share state is refreshed in either case.
    if (furniture != currentObject.get()) {
        connections.clear();
        currentObject = furniture;
        // An import, a download, and their undo and redo, bring and take the model.
        if (HomeObject* entity = currentHomeObject())
            connections.connect(entity->fieldChanged, this, &QHomeObjectEditWidget::onFieldChanged, entity);
        // The binder adds its connections to the same group, so they too end when another object
        // is selected.
        if (furniture && objectBinder)
            objectBinder(connections, furniture);
    }
    showShareState();
}

void QHomeObjectEditWidget::onFieldChanged(ClassDefinitionBase::Field* field, EntityBase*)
{
    // A null field names no particular change, so it is treated as if the model had changed.
    if (!field || field->name == "customModel")
        showShareState();
}

void QHomeObjectEditWidget::showShareState()
{
    // Without furniture the button keeps its last state; a click then finds no entity and returns.
    if (HomeObject* entity = currentHomeObject())
        _btnShareRes->setEnabled(!entity->customModel().isEmpty());
}

HomeObject* QHomeObjectEditWidget::currentHomeObject() const
{
    // Derived from the bound object at each call instead of being stored, so there is no second
    // pointer to keep in step.
    return furnitureOf(currentObject.get());
}

void QHomeObjectEditWidget::onImportFBXClick()
{
    HomeObject* entity = currentHomeObject();
    if (!entity)
        return;
    QString path;
    {
        // The block ends the dialog before the import starts. The keeper is declared after the
        // dialog it points at and is therefore destroyed before it.
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(QStringLiteral("FBX 模型 (*.fbx)"));
        FileDialogDirKeeper keeper(&dialog, "custom model by fbx select");
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    // The dialog ran an event loop: the selection, and with it the entity, may have ended.
    entity = currentHomeObject();
    if (path.isEmpty() || !entity)
        return;
    FbxModelConverter converter;
    std::vector<FbxModelConverter::MeshFile> meshFiles;
    QByteArray partList;
    try {
        // The converter gets only the path and the output list. The entity is first touched by
        // storeImportedModel, so a return on an exception or a warning leaves it as it was.
        partList = converter.importFile(path, meshFiles);
    } catch (const VellConvertException&) {
        // The exception's own text is the importer's, in English, for the log.
        showPlainMessage(nullptr, QMessageBox::Critical, tr("导入的模型数据不正确"),
                         tr("无法读取这个 FBX 文件：文件已损坏，或不是本软件支持的 FBX 7 格式（二进制或文本），"
                            "或者文件中没有模型网格。"));
        return;
    }
    // A single warning stops the import, even though the file could be read.
    if (!converter.warnings.isEmpty()) {
        showPlainMessage(nullptr, QMessageBox::Critical, tr("导入的模型数据不正确"), converter.warnings.join("\r\n"));
        return;
    }
    QString error;
    // Chooses only the title of the message; the text comes from error in both cases.
    bool noRoom = false;
    // The share button follows the model the store gives the entity.
    if (!storeImportedModel(entity, partList, meshFiles, &error, &noRoom))
        showPlainMessage(nullptr, QMessageBox::Critical, noRoom ? tr("导入模型") : tr("导入的模型数据不正确"), error);
}

void QHomeObjectEditWidget::onShareResClick()
{
    HomeObject* entity = currentHomeObject();
    if (!entity)
        return;
    // Checked here as well, so that sharing does not depend on the button's state being up to
    // date.
    if (entity->customModel().isEmpty()) {
        showPlainMessage(nullptr, QMessageBox::Critical, QString(), tr("系统默认的模型资源不能分享"));
        return;
    }
    // A factory that has been set wins over the engine's renderer. The object is not null here,
    // since the entity was reached through it.
    const QShareConfirm::ThumbRender render = thumbRenderFactory() ? thumbRenderFactory()(currentObject.get())
                                                                   : engineThumbRender(currentObject.get());
    QShareConfirm confirm(nullptr, entity, render);
    if (confirm.exec() != QDialog::Accepted)
        return;
    // The dialog ran an event loop: the selection may have ended meanwhile.
    if (HomeObject* still = currentHomeObject())
        shareCustomModel(this, still, confirm.title(), confirm.thumbPath0, confirm.thumbPath1);
}

void QHomeObjectEditWidget::onDownloadClick()
{
    HomeObject* entity = currentHomeObject();
    if (!entity)
        return;
    QSharedModelBrowser browser(nullptr, entity->symbolUrl());
    if (browser.exec() != QDialog::Accepted)
        return;
    // The entity from before exec() must not be used any more: the dialog's event loop may have
    // ended the selection.
    if (HomeObject* still = currentHomeObject())
        downloadSharedModel(this, still, browser.selectedZipUrl(), browser.selectedModelId());
}

void QHomeObjectEditWidget::onSaveMatDefClick()
{
    // No dialog runs in between, so one lookup is enough.
    if (HomeObject* entity = currentHomeObject())
        saveMaterialsAsDefault(entity);
}
