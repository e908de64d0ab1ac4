/*
 * Places furniture in a document and checks the 3D object that follows it: footprint, undo and
 * redo, reloads, picking, broken models and the freeing of materials. addObject() hands out the
 * document entity together with its 3D object; a test changes the entity and then looks at the
 * object's node, entities and materials. An undo command goes onto the stack before its edit,
 * since it has to record the state that the edit replaces. A custom model is a mesh stored among
 * the embedded files plus a part list that names it, and setCustomModel() takes the list's name.
 */
#include "scene3d_view/FurnitureFixture.h"

#include "document/contents/CustomModelCommand.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/materials/RenderMaterial.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/PropertyModifyCommand.h"
#include "foundation/Resize3DCommand.h"
#include "foundation/Rotate3DCommand.h"
#include "foundation/SwapCommand.h"
#include "render/scene/ObjectNodes.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubEntity.h>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString kWardrobe = QStringLiteral("/innersymbol/wardrobe.dxf");

// Hides or shows an entity in 3D as one undoable step.
class Hide3dCommand : public SwapCommand
{
public:
    explicit Hide3dCommand(HomeEntityBase* entity) : m_entity(entity) {}

private:
    // Flips the 3D flag as it stands, so the same step serves undo and redo as long as nothing
    // else changes the flag in between.
    void exchange() override { m_entity->setVisible(!m_entity->isVisible(true), true); }
    HomeEntityBase* m_entity;
};

// What the 3D view shows of an object: its node's transform, whether it is drawn, its meshes.
struct Shown
{
    Ogre::Vector3 position, scale;
    Ogre::Quaternion orientation;
    bool visible = false;
    std::vector<std::string> meshes;

    // Compared exactly, with no tolerance: an undo has to bring back the same floats, and the same
    // meshes in the same order.
    bool operator==(const Shown& o) const
    {
        return position == o.position && scale == o.scale && orientation == o.orientation && visible == o.visible
               && meshes == o.meshes;
    }
};

// Lets the test framework print both states readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    out << s.position << " " << s.orientation << " " << s.scale << (s.visible ? " shown" : " hidden");
    for (const std::string& m : s.meshes)
        out << " " << m;
    return out;
}

class FurnitureGlTest : public FurnitureFixture
{
protected:
    // A box mesh of the given size, centred on x and y with its foot at z = 0, stored in the
    // design with a part list naming it once; the part list's name.
    QString customBox(const Ogre::Vector3& size) { return customModelOf(boxMesh(size)); }

    // The bytes of such a box mesh.
    static QByteArray boxMesh(const Ogre::Vector3& size)
    {
        // The bits of i pick the corner: bit 0 for +x, bit 1 for +y, bit 2 for the top. With size
        // (1, 0.8, 0.5), corner 5 is at (0.5, -0.4, 0.5).
        std::vector<MeshVertex> v(8);
        for (int i = 0; i < 8; ++i) {
            const float p[3] = {(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, i & 4 ? size.z : 0.0f};
            std::copy(p, p + 3, v[i].position);
        }
        // Two triangles a side, counter-clockwise seen from outside, so the faces point outwards.
        const std::vector<std::uint16_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("custom_box_source", v, faces);
        QTemporaryDir dir;
        const std::string file = dir.filePath("box.mesh").toStdString();
        Ogre::MeshSerializer().exportMesh(mesh.get(), file);
        // Frees the name custom_box_source, which the next call uses again.
        Ogre::MeshManager::getSingleton().remove(mesh);
        QFile in(QString::fromStdString(file));
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    // The mesh stored in the design with a part list naming it once; the part list's name.
    static QString customModelOf(const QByteArray& mesh)
    {
        const QString meshName = EmbedFileManager::instance().addFile(mesh, kMeshExtension);
        auto* part = new FbxObjectEntity;
        part->setRefMesh(meshName);
        part->setObjectName(QStringLiteral("box"));
        part->setPlacement(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1));
        std::vector<FbxObjectEntity*> parts{part};
        const QByteArray list = partListBytes(parts);
        destroyParts(parts);
        return EmbedFileManager::instance().addFile(list, kPartListExtension);
    }

    // A 600 x 400 mm rectangle imported from a DXF file as a symbol of the design; its URL.
    QString importedRectangle()
    {
        QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
        // The first corner stands again at the end, so the four segments from i to i + 1 close the
        // rectangle.
        const int corners[5][2] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            dxf += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
                       .arg(corners[i][0]).arg(corners[i][1]).arg(corners[i + 1][0]).arg(corners[i + 1][1])
                       .toLatin1();
        dxf += "0\nENDSEC\n0\nEOF\n";
        const QString path = folder.filePath(QStringLiteral("rectangle.dxf"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(dxf);
        // Closed before the import, which opens the file by its path and needs the bytes written
        // out.
        out.close();
        SymbolDefine* entry = symbols->importDxfSymbol(path);
        return entry ? entry->symbol()->symbolUrl() : QString();
    }

    // The object counts as visible as soon as one of its entities is; without entities it counts
    // as hidden.
    static Shown shown(HomeObject3dObject* object)
    {
        Ogre::SceneNode* node = object->sceneNode();
        Shown s{node->getPosition(), node->getScale(), node->getOrientation(), false, {}};
        for (Ogre::Entity* e : object->entities()) {
            s.visible = s.visible || e->isVisible();
            s.meshes.push_back(e->getMesh()->getName());
        }
        return s;
    }

    QTemporaryDir folder;
};

TEST_F(FurnitureGlTest, TheModelCoversTheObjectsPlanFootprintAtAnyScaleAndTurn)
{
    const QString rectangle = importedRectangle();
    ASSERT_FALSE(rectangle.isEmpty());
    struct Case
    {
        const char* what;
        QString url;
        bool custom;
    };
    const Case cases[] = {
        {"library model", kWardrobe, false},
        {"model of an imported drawing", rectangle, false},
        {"custom model", kWardrobe, true},
    };
    for (const Case& c : cases) {
        for (const Ogre::Vector3& scale : {Ogre::Vector3(1, 1, 1), Ogre::Vector3(1.5f, 0.5f, 2)}) {
            SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale.x));
            HomeObject3dObject* object = nullptr;
            HomeObject* entity = addObject(c.url, &object);
            // The 3D object exists already, so scale, position and turn reach it as edits, not as
            // starting values.
            entity->setScale3d(scale);
            entity->setPosition3d(Ogre::Vector3(2.0f, -1.0f, 0.25f));
            entity->setRotation(30.0f);
            if (c.custom) {
                // Through the undo step, which keeps the materials the object lets go of.
                commands.push(new CustomModelCommand(entity));
                entity->setCustomModel(customBox(Ogre::Vector3(1.0f, 0.8f, 0.5f)), nullptr);
                // The natural size over the drawing's, whatever the object's own scale.
                EXPECT_FLOAT_EQ(entity->getCustomModelScale().x, 1.0f / 1.8f);
                // The wardrobe's drawing is 1.8 by 0.6, so a model 0.8 deep gives about 1.33 here.
                EXPECT_FLOAT_EQ(entity->getCustomModelScale().y, 0.8f / 0.6f);
            } else {
                EXPECT_EQ(entity->getCustomModelScale(), Ogre::Vector3::UNIT_SCALE);
            }
            // The plan comes from the document and the box from the 3D object, so they agree only
            // if both apply scale, turn and custom size alike. At scale (1.5, 0.5) the custom box
            // of 1.0 by 0.8 covers 1.5 by 0.4 before it is turned.
            const Ogre::AxisAlignedBox box = worldBox(object);
            const Box2d plan = entity->bounds().boundingBox();
            EXPECT_NEAR(box.getMinimum().x, plan.min.x, 0.001f);
            EXPECT_NEAR(box.getMinimum().y, plan.min.y, 0.001f);
            EXPECT_NEAR(box.getMaximum().x, plan.max.x, 0.001f);
            EXPECT_NEAR(box.getMaximum().y, plan.max.y, 0.001f);
            EXPECT_NEAR(box.getMinimum().z, 0.25f, 1e-5f);
        }
    }
}

TEST_F(FurnitureGlTest, EveryEditUndoneAndRedoneShowsExactlyWhatItShowedBefore)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    const QString custom = customBox(Ogre::Vector3(1.0f, 0.8f, 0.5f));
    struct Case
    {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"move", [&] {
             commands.push(new EntityTransformCommand(entity, nullptr, nullptr));
             entity->setPosition2d(Vector2(3.25f, -1.5f));
         }},
        {"elevation", [&] {
             commands.push(new PropertyModifyCommand(entity, "position"));
             entity->setPosition3d(entity->position3d() + Ogre::Vector3(0, 0, 0.4f));
         }},
        {"rotation", [&] {
             commands.push(new Rotate3DCommand(entity, entity, entity->orientation()));
             entity->setOrientation(Ogre::Quaternion(Ogre::Degree(37.0f), Ogre::Vector3::UNIT_Z));
         }},
        {"scale", [&] {
             commands.push(new Resize3DCommand(entity, entity->position3d(), entity->scale3d()));
             entity->setScale3d(Ogre::Vector3(1.5f, 0.5f, 2.0f));
         }},
        {"3D hide", [&] {
             commands.push(new Hide3dCommand(entity));
             entity->setVisible(false, true);
         }},
        {"delete", [&] {
             commands.push(new CreateEntityCommand(entity, true));
             // The entity is not destroyed here: shown() goes on reading its 3D object, and undo
             // has to bring it back to view.
             entity->setAlive(false);
         }},
        {"custom model", [&] {
             commands.push(new CustomModelCommand(entity));
             entity->setCustomModel(custom, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown before = shown(object);
        c.edit();
        const Shown after = shown(object);
        // Makes sure that the edit was visible at all; otherwise the undo check would pass without
        // proving anything.
        EXPECT_FALSE(after == before) << after;
        commands.undo();
        EXPECT_EQ(shown(object), before);
        commands.redo();
        EXPECT_EQ(shown(object), after);
        // Leaves the object as it was found, so the next case starts from the same state.
        commands.undo();
    }
}

TEST_F(FurnitureGlTest, AReloadAnnouncesContentThenMaterialsAndKeepsEditsAndHiddenObjectsHidden)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    // Both signals write to one list, which shows their order and that a reload fires each of them
    // once.
    std::vector<std::string> journal;
    object->contentChanged.connect([&] { journal.push_back("content"); });
    object->materialsChanged.connect([&] { journal.push_back("materials"); });
    ASSERT_FALSE(object->materials().empty());
    RenderMaterial* wood = object->materials().front();
    Ogre::SubEntity* part = object->entities().front()->getSubEntity(0);
    for (Ogre::Entity* e : object->entities())
        if (object->materialOfPart(e->getSubEntity(0)) == wood)
            part = e->getSubEntity(0);
    ClassDefinitionBase::Field* colour = wood->classDefinition()->findField("color");
    colour->value<QColor>(wood) = QColor(0, 255, 0, 255);
    // Writing through value() tells nobody; this signal makes the bound parts take up the colour.
    wood->fieldChanged.emit(colour, wood);
    entity->setVisible(false, true);

    commands.push(new CustomModelCommand(entity));
    entity->setCustomModel(customBox(Ogre::Vector3(1, 1, 1)), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"content", "materials"}));
    commands.undo();
    EXPECT_EQ(journal, (std::vector<std::string>{"content", "materials", "content", "materials"}));

    for (Ogre::Entity* e : object->entities())
        EXPECT_FALSE(e->isVisible());
    // The entities may be new after the reloads, so the part is found by its material. The flag
    // catches the case where no part uses it and the loop would check nothing.
    bool found = false;
    for (Ogre::Entity* e : object->entities()) {
        Ogre::SubEntity* p = e->getSubEntity(0);
        if (object->materialOfPart(p) != wood)
            continue;
        found = true;
        EXPECT_EQ(vertexFloats(p->getMaterial(), "materialColour", 4), (std::vector<float>{0, 1, 0, 1}));
    }
    EXPECT_TRUE(found);
    (void)part;
}

TEST_F(FurnitureGlTest, FieldsOtherThanTheCustomModelRebuildNothing)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    int rebuilt = 0;
    object->contentChanged.connect([&] { ++rebuilt; });
    // A copy of the pointers, so equality at the end means the very same entities, not just equal
    // ones.
    const std::vector<Ogre::Entity*> before = object->entities();
    entity->setSymbolUrl(kWardrobe);
    entity->setRotation(45.0f);
    entity->setScale3d(Ogre::Vector3(2, 2, 2));
    entity->setCustomModelSize(1.0f, 1.0f);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(object->entities(), before);
}

TEST_F(FurnitureGlTest, APartNodePicksWithTheWholeModelsBoxAndNoOtherNodeDoes)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    entity->setPosition2d(Vector2(1, 2));
    Ogre::SceneNode* part = object->namedNodes().at("doors");
    Ogre::AxisAlignedBox box;
    ASSERT_EQ(object->pick(part, box), object);
    const Ogre::AxisAlignedBox model = subtreeWorldBounds(object->modelNode());
    EXPECT_EQ(box.getMinimum(), model.getMinimum());
    EXPECT_EQ(box.getMaximum(), model.getMaximum());

    Ogre::SceneNode* deeper = part->createChildSceneNode();
    // A box that pick() must leave as it is when it finds nothing; it is put back before each try.
    const Ogre::AxisAlignedBox untouched(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    for (Ogre::SceneNode* node : {deeper, object->sceneNode(), object->modelNode()}) {
        box = untouched;
        EXPECT_EQ(object->pick(node, box), nullptr);
        EXPECT_EQ(box.getMinimum(), untouched.getMinimum());
    }
    destroyNodeTree(deeper);
}

// A sound box mesh whose bounds say min x > max x, which the engine's reader asserts on.
QByteArray invertedBounds(QByteArray mesh)
{
    // The bounds chunk: id 0x9000, length 34, then min x.
    const int at = mesh.indexOf(QByteArray("\x00\x90\x22\x00\x00\x00", 6));
    // The unit box used below reaches 0.5 in x, so a minimum of 1000 lies past its maximum.
    const float minX = 1000;
    // Six bytes of header, two for the id and four for the length, come before the first float.
    // mesh is a copy, so the caller's bytes stay sound.
    std::memcpy(mesh.data() + at + 6, &minX, sizeof minX);
    return mesh;
}

TEST_F(FurnitureGlTest, ACustomModelThatCannotShowLeavesTheObjectsSizeAndShowsTheSymbol)
{
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    const Box2d before = entity->bounds().boundingBox();
    const Ogre::AxisAlignedBox modelBefore = entity->localBox();
    const std::vector<std::string> symbolMeshes = shown(object).meshes;
    ASSERT_FALSE(symbolMeshes.empty());
    const QByteArray box = boxMesh(Ogre::Vector3(1, 1, 1));
    const struct {
        const char* what;
        QString name;
        // False for the list that names no parts: it can be read, and the object then shows
        // nothing, while a list or mesh that cannot be read falls back to the symbol.
        bool showsSymbol;
    } cases[] = {
        {"a part list the design lacks", QStringLiteral("missing.metascene"), true},
        {"a part list without parts", EmbedFileManager::instance().addFile("<entities/>", kPartListExtension), false},
        {"a mesh with inverted bounds", customModelOf(invertedBounds(box)), true},
        {"a cut-off mesh", customModelOf(box.left(box.size() / 2)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits are not undone, so each case follows on the one before, yet is compared with
        // the values from before the first.
        commands.push(new CustomModelCommand(entity));
        entity->setCustomModel(c.name, nullptr);
        EXPECT_EQ(shown(object).meshes, c.showsSymbol ? symbolMeshes : std::vector<std::string>());
        EXPECT_EQ(entity->getCustomModelScale(), Ogre::Vector3::UNIT_SCALE);
        const Box2d after = entity->bounds().boundingBox();
        EXPECT_EQ(after.min.x, before.min.x);
        EXPECT_EQ(after.max.y, before.max.y);
        EXPECT_EQ(entity->localBox().getMaximum(), modelBefore.getMaximum());
    }
}

TEST_F(FurnitureGlTest, ASymbolTheLibraryDoesNotKnowIsShownAsALibrarySymbolWithoutModel)
{
    HomeObject3dObject* object = nullptr;
    // An unknown symbol still yields an object; it has no model path and no entities rather than
    // being null.
    addObject(QStringLiteral("/innersymbol/no_such_symbol.dxf"), &object);
    EXPECT_FALSE(object->isEmbeddedSymbol());
    EXPECT_TRUE(object->modelPath().isEmpty());
    EXPECT_TRUE(object->entities().empty());
}

// Each part draws with a material copy of its own that the engine's registry never lists:
// a model given up, by a reload or by the object's end, leaves none of them behind.
TEST_F(FurnitureGlTest, ReloadsAndTheObjectsEndFreeThePartMaterials)
{
    auto count = [] {
        size_t n = 0;
        for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
            ++n;
        return n;
    };
    // Weak pointers, so that watching the materials does not keep them alive.
    auto partMaterials = [](HomeObject3dObject* object) {
        std::vector<std::weak_ptr<Ogre::Material>> materials;
        for (Ogre::Entity* e : object->entities()) {
            for (size_t i = 0; i < e->getNumSubEntities(); ++i)
                materials.push_back(e->getSubEntity(i)->getMaterial());
        }
        return materials;
    };
    // True for an empty list as well, which is why the first list is checked for content.
    auto allGone = [](const std::vector<std::weak_ptr<Ogre::Material>>& materials) {
        return std::all_of(materials.begin(), materials.end(), [](const auto& m) { return m.expired(); });
    };
    const auto atStart = count();
    HomeObject3dObject* object = nullptr;
    HomeObject* entity = addObject(kWardrobe, &object);
    const auto first = partMaterials(object);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(count(), atStart);
    const QString custom = customBox(Ogre::Vector3(1, 1, 1));
    // An undo brings the symbol back with new copies, so the first ones must be gone although the
    // same model shows again.
    for (int i = 0; i < 3; ++i) {
        commands.push(new CustomModelCommand(entity));
        entity->setCustomModel(custom, nullptr);
        commands.undo();
    }
    EXPECT_TRUE(allGone(first));
    // Taken after the last undo, while the object shows its symbol; destroying the entity has to
    // free these too.
    const auto last = partMaterials(object);
    EXPECT_EQ(count(), atStart);
    entity->destroy();
    EXPECT_TRUE(allGone(last));
    EXPECT_EQ(count(), atStart);
}

} // namespace
