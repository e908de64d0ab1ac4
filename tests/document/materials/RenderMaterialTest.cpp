/*
 * Checks that a render material keeps its fields, embedded texture references and reflection part
 * in step through edits, loading, saving, cloning and undo. Edits go through fieldChanged, which
 * updates the texture references and turns a model's default look into the design's own; loads and
 * engine values bypass that signal. Replacing the reflection part is announced through
 * materialChanged instead. Embedded files live in one global manager, so the fixture clears it
 * around each test, and saving to a zip shows which files are still referenced.
 */
#include "document/DocumentTestSupport.h"
#include "document/storage/EmbedFile.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"
#include "foundation/CommandManager.h"
#include "foundation/PropertyModifyCommand.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compared as whole text, so attribute order and the twelve decimals both matter. The float
// nearest to 0.06 prints as 0.059999998659.
const char* const kDefaultAttributes =
    "color=\"255,255,255,1.000000\" diffuse=\"\" matellic=\"0.059999998659\" "
    "roughness=\"0.250000000000\" normalMap=\"\" normalScale=\"1.000000000000\" orginalName=\"\" "
    "uvScale=\"1.000000000000,1.000000000000\" isSelfLuminous=\"0\" isTransparent=\"0\"";

class RenderMaterialTest : public ::testing::Test {
protected:
    void SetUp() override { EmbedFileManager::instance().clear(); }
    // Materials go first, so that their texture references are released before the file manager is
    // cleared.
    void TearDown() override
    {
        for (RenderMaterial* m : owned)
            m->destroy();
        EmbedFileManager::instance().clear();
    }
    // Registers a material for destruction in TearDown. A test that destroys one itself must take
    // it out of owned first, or it would be destroyed twice.
    RenderMaterial* keep(RenderMaterial* material)
    {
        owned.push_back(material);
        return material;
    }
    RenderMaterial* make() { return keep(new RenderMaterial); }

    // Counts the embedded files a save would write. A file that no material refers to is left out,
    // so the result shows whether a reference is still held.
    static int savedFileCount()
    {
        ZipArchive archive;
        EmbedFileManager::instance().saveToZip(archive);
        return int(archive.entries().size());
    }

    std::vector<RenderMaterial*> owned;
    // Nodes built by saveXml belong to this document's memory pool and stay valid as long as it
    // does.
    rapidxml::xml_document<> doc;
};

TEST_F(RenderMaterialTest, NewMaterialWritesTheTenDefaultAttributes)
{
    RenderMaterial* material = make();
    EXPECT_EQ(printElement(material->saveXml(doc)),
              std::string("<RenderMaterial ") + kDefaultAttributes + "/>");
    EXPECT_EQ(material->envReflectMaterial(), nullptr);
    EXPECT_FALSE(material->diffuseRef());
}

TEST_F(RenderMaterialTest, EmbeddedTextureStaysInUseWhileNamed)
{
    const QString image = EmbedFileManager::instance().addFile("png bytes", "png");
    RenderMaterial* material = make();

    // The edit itself takes the reference: the field now names an embedded file, and that one
    // reference is enough to get it saved.
    editStringField(*material, "diffuse", "embed:" + image);
    ASSERT_TRUE(material->diffuseRef());
    EXPECT_EQ(material->diffuseRef()->file->name, image);
    EXPECT_EQ(savedFileCount(), 1);

    // An inner texture is not embedded, so the old reference is dropped and the file falls out of
    // the save, though the manager can still find it by name afterwards.
    editStringField(*material, "diffuse", "inner:white.png");
    EXPECT_FALSE(material->diffuseRef());
    EXPECT_EQ(savedFileCount(), 0);

    // Undoing the replacement names the image again, and it is saved again.
    editStringField(*material, "diffuse", "embed:" + image);
    EXPECT_EQ(savedFileCount(), 1);

    // The same image in a second slot adds a reference to the same file entry: one from diffuse
    // and one from normalMap make 2.
    editStringField(*material, "normalMap", "embed:" + image);
    ASSERT_TRUE(material->normalRef());
    EXPECT_EQ(material->diffuseRef()->file->refCount(), 2u);
}

TEST_F(RenderMaterialTest, EmbeddedNameWithoutFileHoldsNothing)
{
    RenderMaterial* material = make();
    // The name is well formed but no such file was added. The field keeps the text as given and
    // just holds no reference.
    editStringField(*material, "diffuse", "embed:0cc175b9c0f1b6a831c399e269772661.png");
    EXPECT_FALSE(material->diffuseRef());
    EXPECT_EQ(material->diffuse(), "embed:0cc175b9c0f1b6a831c399e269772661.png");
}

TEST_F(RenderMaterialTest, LoadTakesReferencesAfterReadingTheFields)
{
    const QString image = EmbedFileManager::instance().addFile("normal", "png");
    // rapidxml parses in place and its nodes point into this string, so text has to stay alive and
    // unchanged while source is used.
    std::string text = "<RenderMaterial normalMap=\"embed:" + image.toStdString()
        + "\" roughness=\"0.5\" orginalName=\"Leather\"/>";
    rapidxml::xml_document<> source;
    RenderMaterial* material = make();
    FieldChangeRecorder recorder;
    material->fieldChanged.connect(&recorder, &FieldChangeRecorder::onChanged);

    // The reference for normalMap can be taken only once its attribute has been read. Since a load
    // emits no fieldChanged, it has to take the references itself.
    material->loadXml(parseElement(source, text));

    EXPECT_TRUE(material->normalRef());
    EXPECT_FALSE(material->diffuseRef());
    EXPECT_FLOAT_EQ(material->roughness(), 0.5f);
    EXPECT_EQ(material->orginalName(), "Leather");
    // Absent attributes keep their values; a load announces nothing.
    EXPECT_FLOAT_EQ(material->matellic(), 0.06f);
    EXPECT_EQ(recorder.count, 0);
}

TEST_F(RenderMaterialTest, ReflectionPartSurvivesSaveAndLoad)
{
    RenderMaterial* material = make();
    int changes = 0;
    // The comparison adds 1 only when the signal carries this very material, so a wrong sender
    // would leave the count too low.
    material->materialChanged.connect(SignalSlotRecord<void(RenderMaterial*)>(
        [&](RenderMaterial* m) { changes += m == material; }));
    auto* part = new EnvReflectMaterial;
    part->setRefCube("{cube-a}");
    part->classDefinition()->findField("reflectColor")->value<QColor>(part) = QColor(10, 20, 30);
    material->setEnvReflectMaterial(part);
    EXPECT_EQ(changes, 1);

    std::string text = printElement(material->saveXml(doc));
    // The leading "><" pins the part as a direct child, written right after the material's own
    // attributes.
    EXPECT_NE(text.find("><EnvReflectMaterial refCube=\"{cube-a}\" reflectColor=\"10,20,30,1.000000\"/></RenderMaterial>"),
              std::string::npos) << text;

    rapidxml::xml_document<> source;
    RenderMaterial* loaded = make();
    loaded->materialChanged.connect(SignalSlotRecord<void(RenderMaterial*)>([&](RenderMaterial*) { ++changes; }));
    loaded->loadXml(parseElement(source, text));
    ASSERT_NE(loaded->envReflectMaterial(), nullptr);
    EXPECT_EQ(loaded->envReflectMaterial()->refCube(), "{cube-a}");
    EXPECT_EQ(loaded->envReflectMaterial()->reflectColor(), QColor(10, 20, 30));
    // Still 1 from the setter call on the first material: a load attaches the part it reads
    // without emitting materialChanged.
    EXPECT_EQ(changes, 1);

    // Passing null removes the part, which is announced like any other call and leaves no child
    // element in the next save.
    material->setEnvReflectMaterial(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(printElement(material->saveXml(doc)).find("EnvReflectMaterial"), std::string::npos);
}

// Listeners rebuild the surface on every call; handing over the part already held keeps it.
TEST_F(RenderMaterialTest, EveryReflectionCallIsAnnouncedAndTheHeldPartIsKept)
{
    RenderMaterial* material = make();
    int changes = 0;
    material->materialChanged.connect(SignalSlotRecord<void(RenderMaterial*)>([&](RenderMaterial*) { ++changes; }));

    // Setting null where there was no part is still announced, giving 1; the two calls with the
    // same part below bring the count to 3.
    material->setEnvReflectMaterial(nullptr);
    EXPECT_EQ(changes, 1);

    auto* part = new EnvReflectMaterial;
    part->setRefCube("{cube-b}");
    material->setEnvReflectMaterial(part);
    material->setEnvReflectMaterial(part);
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(material->envReflectMaterial(), part);
    // Reading the guid after the second call shows that the part was not destroyed as if it were
    // being replaced.
    EXPECT_EQ(part->refCube(), "{cube-b}");
}

TEST_F(RenderMaterialTest, CloneCopiesFieldsAndOwnsItsParts)
{
    const QString image = EmbedFileManager::instance().addFile("img", "jpg");
    RenderMaterial* source = make();
    editStringField(*source, "diffuse", "embed:" + image);
    editStringField(*source, "orginalName", "Body");
    source->setUvScale(2.0f, 3.0f);
    auto* part = new EnvReflectMaterial;
    part->setRefCube("{cube}");
    source->setEnvReflectMaterial(part);

    RenderMaterial* copy = keep(source->clone());

    // Comparing the saved text covers every written field at once, including uvScale and the
    // reflection part.
    EXPECT_EQ(printElement(copy->saveXml(doc)), printElement(source->saveXml(doc)));
    ASSERT_NE(copy->envReflectMaterial(), nullptr);
    EXPECT_NE(copy->envReflectMaterial(), source->envReflectMaterial());
    EXPECT_EQ(copy->envReflectMaterial()->refCube(), "{cube}");
    ASSERT_TRUE(copy->diffuseRef());
    // Each material has a reference object of its own, but both point to one file entry, so the
    // image is shared and not duplicated.
    EXPECT_NE(copy->diffuseRef(), source->diffuseRef());
    EXPECT_EQ(copy->diffuseRef()->file, source->diffuseRef()->file);

    // The copy alone keeps the image in use.
    owned.erase(owned.begin());
    // The source was the first material kept, so removing the front entry leaves the copy for
    // TearDown and prevents a second destroy of the source.
    source->destroy();
    EXPECT_EQ(savedFileCount(), 1);
}

TEST_F(RenderMaterialTest, FixedSlotsLoadInOrderAndIgnoreExtraChildren)
{
    std::string text =
        "<materials><RenderMaterial roughness=\"0.1\"/><Anything roughness=\"0.2\"/>"
        "<RenderMaterial roughness=\"0.3\"/><RenderMaterial roughness=\"0.4\"/>"
        "<RenderMaterial roughness=\"0.5\"/></materials>";
    rapidxml::xml_document<> source;
    rapidxml::xml_node<>* element = parseElement(source, text);

    const std::vector<RenderMaterial*> four{make(), make(), make(), make()};
    // Fixed slots are filled by position, whatever the child is called: the second child,
    // Anything, puts 0.2 into four[1]. The fifth child, with 0.5, has no slot and is ignored.
    RenderMaterial::loadList(four, element);
    EXPECT_FLOAT_EQ(four[0]->roughness(), 0.1f);
    EXPECT_FLOAT_EQ(four[1]->roughness(), 0.2f);
    EXPECT_FLOAT_EQ(four[3]->roughness(), 0.4f);

    std::string shortText = "<materials><RenderMaterial roughness=\"0.9\"/></materials>";
    rapidxml::xml_document<> shortSource;
    const std::vector<RenderMaterial*> two{make(), make()};
    RenderMaterial::loadList(two, parseElement(shortSource, shortText));
    EXPECT_FLOAT_EQ(two[0]->roughness(), 0.9f);
    // With one child for two slots, the second material keeps its default 0.25.
    EXPECT_FLOAT_EQ(two[1]->roughness(), 0.25f);

    rapidxml::xml_node<>* saved = RenderMaterial::saveList(four, doc);
    EXPECT_STREQ(saved->name(), "materials");
    int children = 0;
    for (auto* child = saved->first_node(); child; child = child->next_sibling())
        children += std::string(child->name()) == "RenderMaterial";
    EXPECT_EQ(children, 4);
}

// Unlike the fixed slots, this reader creates a material for each RenderMaterial element and
// passes over other names. The new materials belong to the caller, hence the keep loop.
TEST_F(RenderMaterialTest, OpenListReadsOnlyMaterialElements)
{
    std::string text = "<materials><RenderMaterial orginalName=\"Seat\"/><Other/></materials>";
    rapidxml::xml_document<> source;
    std::vector<RenderMaterial*> materials;
    readRenderMaterialList(materials, parseElement(source, text));
    for (RenderMaterial* m : materials)
        keep(m);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0]->orginalName(), "Seat");
}

TEST_F(RenderMaterialTest, EngineValuesChangeOnlyWhatTheyCarry)
{
    RenderMaterial* material = make();
    FieldChangeRecorder recorder;
    material->fieldChanged.connect(&recorder, &FieldChangeRecorder::onChanged);
    // Only the two values set here are carried. The rest stay unset and must leave the material's
    // fields as they are, rather than overwrite them with defaults.
    EngineMaterialValues values;
    values.roughness = 0.7f;
    values.diffuse = QStringLiteral("inner:wood.png");
    material->applyEngineValues(values);

    EXPECT_FLOAT_EQ(material->roughness(), 0.7f);
    EXPECT_EQ(material->diffuse(), "inner:wood.png");
    EXPECT_FLOAT_EQ(material->matellic(), 0.06f);
    EXPECT_EQ(material->color(), QColor(255, 255, 255, 255));
    EXPECT_TRUE(material->normalMap().isEmpty());
    EXPECT_EQ(recorder.count, 0);
}

TEST_F(RenderMaterialTest, NullFieldNotificationIsHarmless)
{
    const QString image = EmbedFileManager::instance().addFile("img", "png");
    RenderMaterial* material = make();
    editStringField(*material, "diffuse", "embed:" + image);
    // A null field stands for no particular field, so the handler must not dereference it, and the
    // reference already held has to survive.
    material->fieldChanged.emit(nullptr, material);
    EXPECT_TRUE(material->diffuseRef());
}

// A model's own look that no one changed is left out of a saved list; whatever the user
// changes on it makes it the design's own, and a copy of one is one too.
TEST_F(RenderMaterialTest, AModelDefaultIsSavedOnlyOnceChanged)
{
    // Each case applies one action to a marked material; saved tells whether that action must
    // clear the mark and bring the material into the list.
    const struct {
        const char* change;
        std::function<void(RenderMaterial*)> apply;
        bool saved;
    } cases[] = {
        {"nothing", [](RenderMaterial*) {}, false},
        {"a field", [](RenderMaterial* m) { editStringField(*m, "diffuse", "inner:wood.png"); }, true},
        {"anything", [](RenderMaterial* m) { m->fieldChanged.emit(nullptr, m); }, true},
        {"the reflection part", [](RenderMaterial* m) { m->setEnvReflectMaterial(new EnvReflectMaterial); }, true},
        {"a copy of it made", [this](RenderMaterial* m) { keep(m->clone()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        RenderMaterial* own = make();
        editStringField(*own, "orginalName", "Seat");
        RenderMaterial* modelLook = make();
        editStringField(*modelLook, "orginalName", "Leg");
        // Marked after the name is edited, because an edit clears the mark.
        modelLook->markModelDefault();
        c.apply(modelLook);
        EXPECT_EQ(modelLook->isModelDefault(), !c.saved);

        std::vector<std::string> names;
        // The list mixes both kinds: Seat was never marked and is always written, while Leg
        // appears only when its mark is gone.
        for (rapidxml::xml_node<>* child = RenderMaterial::saveList({own, modelLook}, doc)->first_node(); child;
             child = child->next_sibling())
            names.push_back(child->first_attribute("orginalName")->value());
        EXPECT_EQ(names, c.saved ? (std::vector<std::string>{"Seat", "Leg"}) : std::vector<std::string>{"Seat"});
    }
    // The last case keeps its clone after all other materials, so owned.back() is that copy. A
    // case added behind it would make this look at the wrong material.
    EXPECT_TRUE(owned.back()->isModelDefault()) << "the copy of an unchanged model look";
}

// An edit of a model's own look, undone, leaves it the model's again, out of a save, and
// redone makes it the user's: the undo step takes back the whole edit.
TEST_F(RenderMaterialTest, UndoingTheEditOfAModelDefaultLeavesItOutOfTheSaveAgain)
{
    ICommandManager commands;
    RenderMaterial* modelLook = make();
    modelLook->markModelDefault();
    // Pushed before the edit, so that the command can record the state to which undo returns, the
    // default mark included.
    commands.push(new PropertyModifyCommand(modelLook, "roughness"));
    modelLook->setScalarField("roughness", 0.8);
    ASSERT_FALSE(modelLook->isModelDefault());

    // Counts the children of a freshly saved list, so each call reflects the mark at that moment.
    const auto savedCount = [&] {
        int count = 0;
        for (rapidxml::xml_node<>* child = RenderMaterial::saveList({modelLook}, doc)->first_node(); child;
             child = child->next_sibling())
            ++count;
        return count;
    };
    commands.undo();
    EXPECT_TRUE(modelLook->isModelDefault());
    EXPECT_EQ(savedCount(), 0);
    commands.redo();
    EXPECT_FALSE(modelLook->isModelDefault());
    EXPECT_EQ(savedCount(), 1);
    // A second undo after the redo checks that redo, too, leaves the command able to restore the
    // mark.
    commands.undo();
    EXPECT_EQ(savedCount(), 0);
    commands.clear();
}

TEST_F(RenderMaterialTest, DefaultTexturesAreSetSilently)
{
    RenderMaterial* material = make();
    FieldChangeRecorder recorder;
    material->fieldChanged.connect(&recorder, &FieldChangeRecorder::onChanged);
    // Both slots are filled without fieldChanged, the signal that would otherwise count as a
    // change by the user.
    material->setDefaultTextures();
    EXPECT_EQ(material->diffuse(), "inner:white.png");
    EXPECT_EQ(material->normalMap(), "inner:unitz.png");
    EXPECT_EQ(recorder.count, 0);
}

} // namespace
