#pragma once

#include "foundation/EntityBase.h"

#include <QString>

class DxfSymbol;

// One entry of the symbol library: how the symbol browser shows it, where its drawing and
// 3D model come from, and its drawing (owned). The drawing's URL is the entry's key.
class SymbolDefine : public EntityBase {
public:
    SymbolDefine();
    ~SymbolDefine() override;

    REFLECTED_CLASS(SymbolDefine, 5)
    static void declareFields(ClassDefinitionBase& definition);

    // The element with the entry's fields and, as its only child, the drawing's element.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;

    QString title() const { return m_title; }
    QString file() const { return m_file; }
    float iconScale() const { return m_iconScale; }
    bool isEmbed() const { return m_isEmbed; }
    QString resPath3d() const { return m_resPath3d; }
    float heightPosition() const { return m_heightPosition; }
    QString unifiedMaterial() const { return m_unifiedMaterial; }

    // No notification: entries are filled while the library builds them.
    void setTitle(const QString& title) { m_title = title; }
    void setFile(const QString& file) { m_file = file; }
    void setIconScale(float scale) { m_iconScale = scale; }
    void setEmbed(bool embed) { m_isEmbed = embed; }

    DxfSymbol* symbol() const { return m_symbol; }
    // Takes ownership; the drawing held before is deleted.
    void setSymbol(DxfSymbol* symbol);

private:
    QString m_title;
    QString m_file;
    float m_iconScale = 1.0f;
    bool m_isEmbed = false;
    QString m_resPath3d;
    float m_heightPosition = 0.0f;
    QString m_unifiedMaterial;

    DxfSymbol* m_symbol = nullptr;
};
