#pragma once

#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"

#include <QString>
#include <memory>
#include <vector>

class EmbedFileRef;

// Small stand-ins for the plan entities of a design, under the type ids of a wall, a door
// and an object, so that the document and its file can be exercised with numbered parts,
// references and plan bounds.

// An axis-aligned plan box given by its two corners.
class TestBoxEntity : public HomeEntityBase {
public:
    static void declareFields(ClassDefinitionBase& definition);
    OrientedRect2d bounds() const override;
    void setCorners(const Vector2& min, const Vector2& max);

protected:
    Vector2 m_min;
    Vector2 m_max;
};

// Wall-like: owns openings, numbers them right after itself and saves them under
// "attachments".
class TestWall : public TestBoxEntity {
public:
    ~TestWall() override;
    REFLECTED_CLASS(TestWall, 1)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 1; }

    int assignSaveId(int n) override;
    void registerSaveId(SaveIdMap& saveIds) override;
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    void loadXml(rapidxml::xml_node<>* element) override;

    class TestDoor* addDoor(float width);
    const std::vector<class TestDoor*>& doors() const { return m_doors; }

private:
    std::vector<TestDoor*> m_doors;
};

class TestDoor : public HomeEntityBase {
public:
    REFLECTED_CLASS(TestDoor, 2)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 2; }
    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }

private:
    float m_width = 0.9f;
};

// Object-like: a plan box with one reference to another entity and, like a material, a
// hold on an embedded file named by a string field.
class TestItem : public TestBoxEntity {
public:
    REFLECTED_CLASS(TestItem, 4)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 8; }
    void resolveReferences(const SaveIdMap& saveIds) override { resolveRefFields(saveIds); }
    void loadXml(rapidxml::xml_node<>* element) override;

    // Holds the embedded file of that name while it is the item's texture.
    void setTexture(const QString& embedName);
    // Whether the texture names an embedded file that exists.
    bool holdsTexture() const;

    EntityRef target;

private:
    void renewTextureRef();

    QString m_texture;
    std::shared_ptr<EmbedFileRef> m_textureRef;
};

// Object-like entity without plan geometry (keeps the default bounds).
class TestPointless : public HomeEntityBase {
public:
    REFLECTED_CLASS(TestPointless, 4)
    static void declareFields(ClassDefinitionBase& definition) { HomeEntityBase::declareFields(definition); }
    int selectionBit() const override { return 8; }
};

void registerDesignTestEntities();
