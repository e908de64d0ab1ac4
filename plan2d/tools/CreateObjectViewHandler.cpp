/*
 * Keeps one preview object in the current document and turns it into a placed one on a left click.
 * activate and a symbol change build the preview through createPreviewObject and hand it to
 * replacePreview, which discards the one held before. mouseMoved puts it at the pointer, adds the
 * snap offset and sets m_previewMoved, without which mousePressed places nothing. After a
 * placement the reference has to be cleared before the next preview is set, or the placed object
 * would be discarded.
 */
#include "plan2d/tools/CreateObjectViewHandler.h"

#include "document/symbols/DxfSymbol.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeObject.h"
#include "document/symbols/ISymbolManager.h"
#include "document/materials/MaterialListFile.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "foundation/geometry/Angles.h"
#include "plan2d/IView2D.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/PreviewEntity.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Where a new preview waits until the pointer moves.
const Vector2 kOutOfSight(-10, -10);

// The text reads: hold Ctrl to switch snapping off.
QString snapTip()
{
    return QStringLiteral("按住 Ctrl 禁用吸附");
}

} // namespace

// The connection lasts as long as the handler, so symbol changes also arrive while the tool is
// idle; m_active filters them out.
CreateObjectViewHandler::CreateObjectViewHandler()
    : m_symbolConnection(ISymbolManager::service()->currentSymbolChanged,
                         {this, &CreateObjectViewHandler::onSymbolChanged})
{
}

CreateObjectViewHandler::~CreateObjectViewHandler()
{
    replacePreview(nullptr);
}

HomeObject* CreateObjectViewHandler::createPreviewObject()
{
    ISymbolManager* library = ISymbolManager::service();
    DxfSymbol* symbol = library ? library->getCurrentSymbol() : nullptr;
    HomeDocument* document = HomeDocument::current();
    if (!symbol || !document)
        return nullptr;

    auto* object = new HomeObject;
    object->setSymbolSize(symbol->bounds().size());
    object->setSymbolUrl(symbol->symbolUrl());
    object->setPreview(true);
    // Just above the largest offset the document reports for this type, so that the preview does
    // not tie with the topmost object.
    object->setZOffset(document->getMaxZOffset(HomeObject::kTypeId) + 0.000001f);
    if (SymbolDefine* entry = library->findSymbolDefine(symbol))
        object->setElevation(entry->heightPosition());
    object->setPosition2d(kOutOfSight);

    const QString model = library->getResPath3d(symbol->symbolUrl());
    if (!model.isEmpty()) {
        // The overrides are looked for beside the model: for a model a/b/chair.obj the file is
        // a/b/materials.xml.
        const QString folder = QFileInfo(model).path();
        for (RenderMaterial* material : readMaterialOverrides(appFilePath(folder + QStringLiteral("/materials.xml"))))
            object->addMaterial(material);
    }
    document->addEntity(object);
    return object;
}

void CreateObjectViewHandler::replacePreview(HomeObject* object)
{
    // The new object was built before this call, so the old and the new preview are in the
    // document together for a moment.
    discardPreview(m_previewObject);
    m_previewObject = object;
    m_previewMoved = false;
}

void CreateObjectViewHandler::onSymbolChanged(DxfSymbol*)
{
    // A preview exists only while the tool is in use; then the new symbol shows even where
    // there was none (no symbol was current).
    if (m_active)
        replacePreview(createPreviewObject());
}

void CreateObjectViewHandler::activate()
{
    m_active = true;
    if (!m_previewObject)
        replacePreview(createPreviewObject());
}

void CreateObjectViewHandler::deactivate()
{
    // Cleared first, so that a symbol change from here on makes no new preview.
    m_active = false;
    replacePreview(nullptr);
    WithButtonViewHandler::deactivate();
}

bool CreateObjectViewHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    HomeObject* object = m_previewObject.get();
    if (!object)
        return true;
    const Vector2 p = view->mapToWorld(event);
    // The object has to stand at the pointer before its bounds are taken, as the offset is worked
    // out from them. With p = (3, 2) and an offset of (0.05, 0) it ends at (3.05, 2).
    object->setPosition2d(p);
    m_previewMoved = true;

    Vector2 offset;
    HomeDocument* document = HomeDocument::current();
    // With Ctrl held the snap is not looked for at all: it visits every wall and pillar.
    const bool snapped = !(event->modifiers() & Qt::ControlModifier) && document &&
                         document->snapToWallsAndPillars(object->bounds().boundingBox(), offset);
    if (snapped) {
        object->setPosition2d(p + offset);
        view->setTipText(snapTip());
    } else {
        view->setTipText(QString());
    }
    // Key presses go to the widget with the focus, and Space has to reach this tool.
    view->widget()->setFocus();
    return true;
}

bool CreateObjectViewHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    if (event->key() != Qt::Key_Space)
        return WithButtonViewHandler::keyPressed(event, view);
    if (HomeObject* object = m_previewObject.get())
        object->setRotation(normalizeAngle360(object->rotation() + 90));
    return true;
}

bool CreateObjectViewHandler::mousePressed(QMouseEvent* event, IView2D*)
{
    if (event->button() == Qt::RightButton)
        return false;
    if (event->button() != Qt::LeftButton)
        return true;
    ISymbolManager* library = ISymbolManager::service();
    HomeObject* object = m_previewObject.get();
    if (!library || !library->getCurrentSymbol() || !object || !m_previewMoved)
        return true;

    placePreviewEntity(object);
    const float rotation = object->rotation();
    m_previewObject = nullptr;
    replacePreview(createPreviewObject());
    if (HomeObject* next = m_previewObject.get())
        next->setRotation(rotation);
    return true;
}
