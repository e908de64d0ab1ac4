#pragma once

#include "foundation/EntityBase.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Vector2.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <rapidxml.hpp>
#include <vector>

class EmbedFileRef;
class EnvReflectMaterial;

// What an engine material preset tells about a surface; absent values leave the material's
// fields alone. Filled by the render side from an engine material.
struct EngineMaterialValues {
    std::optional<QColor> color;
    std::optional<Vector2> uvScale;
    std::optional<float> roughness;
    std::optional<float> matellic;
    std::optional<QString> diffuse;
    std::optional<QString> normalMap;
};

// How one surface of the design looks in 3D: colour, diffuse texture, normal map,
// roughness, metalness, texture scale, self-luminous and transparent flags, and an
// optional reflection part. Texture names are "inner:<path>" or "embed:<name>"
// (see TextureName.h); a material keeps the embedded images it names in use. It holds
// data only: render/materials/RenderMaterialEngine.h turns it into engine textures and reads engine
// material presets into it.
class RenderMaterial : public EntityBase {
public:
    RenderMaterial();
    ~RenderMaterial() override;

    REFLECTED_CLASS(RenderMaterial, 14)
    static void declareFields(ClassDefinitionBase& definition);

    // The reflection part, if any, is the element's only child.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    void loadXml(rapidxml::xml_node<>* element) override;

    QColor color() const { return m_color; }
    QString diffuse() const { return m_diffuse; }
    float matellic() const { return m_matellic; }
    float roughness() const { return m_roughness; }
    QString normalMap() const { return m_normalMap; }
    float normalScale() const { return m_normalScale; }
    QString orginalName() const { return m_orginalName; }
    Vector2 uvScale() const { return m_uvScale; }
    bool isSelfLuminous() const { return m_isSelfLuminous; }
    bool isTransparent() const { return m_isTransparent; }

    void setUvScale(float u, float v);
    // Takes ownership of the new part (null removes it), destroys the old one (unless it is
    // the one handed over) and emits materialChanged.
    void setEnvReflectMaterial(EnvReflectMaterial* part);
    // Puts the part (null: none) in the place of the current one without ending either and
    // emits materialChanged; the part taken out is the caller's from then on (an undo step
    // keeps it). The model-default mark is left as it is.
    EnvReflectMaterial* exchangeEnvReflectMaterial(EnvReflectMaterial* part);
    EnvReflectMaterial* envReflectMaterial() const { return m_envReflect; }
    // The plain white texture and flat normal map, set without notification.
    void setDefaultTextures();
    // Writes the given values straight into the fields, without notification.
    void applyEngineValues(const EngineMaterialValues& values);
    // A copy with its own reflection part and its own references to the same embedded files;
    // a copy of a model default is one too.
    RenderMaterial* clone() const;

    // Made by a model load from the model's own look and not changed since: shown and listed
    // like any material, but left out of a save, so that looking at a design in 3D never
    // changes what saving it writes. A change of a field or of the reflection part ends it;
    // a material read from a file never is one.
    bool isModelDefault() const override { return m_modelDefault; }
    void setModelDefault(bool modelDefault) override { m_modelDefault = modelDefault; }
    void markModelDefault() { m_modelDefault = true; }

    // The held embedded-file references, empty unless the texture name is "embed:" and
    // names a file of the design.
    const std::shared_ptr<EmbedFileRef>& diffuseRef() const { return m_diffuseRef; }
    const std::shared_ptr<EmbedFileRef>& normalRef() const { return m_normalRef; }
    // Lets the embedded images go, or takes them again as the texture names say: a material
    // that only an undo step keeps must not have the design save its images.
    void holdEmbeddedFiles(bool hold);

    // The reflection part was attached or removed.
    Signal<void(RenderMaterial*)> materialChanged;

    // An element "materials" holding the element of every material but the model defaults,
    // in list order; the caller appends it to the owner's element.
    static rapidxml::xml_node<>* saveList(const std::vector<RenderMaterial*>& materials,
                                          rapidxml::xml_document<>& document);
    // Fixed slots: the i-th child element of `element` loads into the i-th material, whatever
    // its name; extra children are ignored, extra slots keep their values.
    static void loadList(const std::vector<RenderMaterial*>& materials, rapidxml::xml_node<>* element);

private:
    void onFieldChanged(ClassDefinitionBase::Field* field, EntityBase* object);
    void renewDiffuseRef();
    void renewNormalRef();

    QColor m_color{255, 255, 255, 255};
    QString m_diffuse;
    float m_matellic = 0.06f;
    float m_roughness = 0.25f;
    QString m_normalMap;
    float m_normalScale = 1.0f;
    QString m_orginalName;
    Vector2 m_uvScale{1.0f, 1.0f};
    bool m_isSelfLuminous = false;
    bool m_isTransparent = false;
    bool m_modelDefault = false;

    std::shared_ptr<EmbedFileRef> m_diffuseRef;
    std::shared_ptr<EmbedFileRef> m_normalRef;
    EnvReflectMaterial* m_envReflect = nullptr;
};

// Open lists (objects, doors, windows, downloaded models): appends one new material per
// child element named "RenderMaterial", in order; other children are ignored.
void readRenderMaterialList(std::vector<RenderMaterial*>& materials, rapidxml::xml_node<>* element);
