#include "scene3d/objects/HomeObject3dObject.h"

#include "document/contents/HomeObject.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Log.h"
#include "foundation/geometry/Vector2.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SubtreeBounds.h"

#include <OgreSceneNode.h>

namespace {

constexpr int kHomeObjectTypeId = 4;
constexpr float kFieldHandlerPriority = 0.5f;
const char* const kDxfModelPath = "/facility3d/custom_dxf/metaScene.xml";

// A symbol the library does not know, or knows without its entry, is shown as a library
// symbol: nothing says it came from a drawing.
bool symbolIsEmbedded(const QString& url)
{
    ISymbolManager* library = ISymbolManager::service();
    if (!library)
        return false;
    SymbolDefine* entry = library->findSymbolDefine(library->getSymbol(url));
    return entry && entry->isEmbed();
}

} // namespace

HomeObject3dObject::HomeObject3dObject(HomeObject* object)
    : ObjectBase3d(object, nullptr), m_object(object)
{
    setProbeMask(sceneNode(), 0x1);
    m_embedded = symbolIsEmbedded(object->symbolUrl());
}

HomeObject3dObject::~HomeObject3dObject()
{
    materialsChanged.disconnectAll();
}

void HomeObject3dObject::registerCreator()
{
    ObjectBase3d::registerCreator(kHomeObjectTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* object = dynamic_cast<HomeObject*>(entity);
        return object ? new HomeObject3dObject(object) : nullptr;
    });
}

void HomeObject3dObject::loadModel()
{
    // Set first: the loader fits the object to the model it loads.
    m_showsCustomModel = !m_object->customModel().isEmpty();
    if (m_showsCustomModel && loadCustomModel(m_object->customModel()))
        return;
    // A custom model the design cannot show gives way to the model of the object's symbol.
    if (m_showsCustomModel)
        clearContent();
    m_showsCustomModel = false;
    loadMetaSceneModel(modelPath());
}

void HomeObject3dObject::build()
{
    loadModel();
    m_fieldConnections.connect(m_object->fieldChanged, this, &HomeObject3dObject::onFieldChanged, m_object,
                               kFieldHandlerPriority);
}

void HomeObject3dObject::onFieldChanged(Field* field, EntityBase*)
{
    if (!field || field->name != "customModel")
        return;
    clearContent();
    loadModel();
    contentChanged.emit();
    materialsChanged.emit();
    // The generic model of a drawing is stretched to the drawing only while no custom model shows.
    if (m_embedded)
        applyEntity(m_object);
}

void HomeObject3dObject::applyEntity(HomeEntityBase*)
{
    Ogre::SceneNode* node = sceneNode();
    setNodePosition(node, planPointTo3d(m_object->getPosition2d(), m_object->getElevation()));
    setNodeOrientation(node, m_object->orientation());
    const Vector2 plan = m_object->getScale2d();
    Ogre::Vector3 scale(plan.x, plan.y, m_object->getScaleZ());
    if (m_embedded && !m_showsCustomModel) {
        // The symbol is measured in millimetres; the generic model is one metre a side.
        const Vector2 symbol = m_object->getSymbolSize();
        scale.x = static_cast<float>(static_cast<double>(scale.x) * symbol.x * 0.001);
        scale.y = static_cast<float>(static_cast<double>(scale.y) * symbol.y * 0.001);
    }
    setNodeScale(node, scale);
}

void HomeObject3dObject::fitToBounds(Ogre::AxisAlignedBox box)
{
    // A model that loaded nothing has no size; taking one from it would give the object a
    // zero or infinite footprint that the plan cannot show and the design would keep.
    if (box.isNull() || box.isInfinite()) {
        writeLog("object: its model has no extent; the object keeps its size");
        return;
    }
    m_object->setModelBounds(box);
    if (m_showsCustomModel) {
        const Ogre::Vector3 size = box.getSize();
        m_object->setCustomModelSize(size.x, size.y);
    }
}

bool HomeObject3dObject::containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds)
{
    Ogre::SceneNode* model = modelNode();
    if (!model || !node || node->getParentSceneNode() != model)
        return false;
    sceneNode()->_update(true, false);
    bounds = subtreeWorldBounds(model);
    return true;
}

void* HomeObject3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

QString HomeObject3dObject::modelPath()
{
    if (m_embedded)
        return QString::fromLatin1(kDxfModelPath);
    ISymbolManager* library = ISymbolManager::service();
    return library ? library->getResPath3d(m_object->symbolUrl()) : QString();
}

QString HomeObject3dObject::unifiedMaterial()
{
    ISymbolManager* library = ISymbolManager::service();
    return library ? library->getUnifiedMaterial(m_object->symbolUrl()) : QString();
}

void HomeObject3dObject::applyMaterial(RenderMaterial* material)
{
    m_object->addMaterial(material);
}

std::vector<RenderMaterial*> HomeObject3dObject::materials()
{
    return m_object->getMaterials();
}
