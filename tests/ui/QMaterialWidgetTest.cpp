#include "render/HeadlessEngineFixture.h"
#include "scene3d_view/MaterialObject.h"

#include "ui_QMaterialWidget.h"

#include "document/environment/HomeEnvCube.h"
#include "document/materials/EnvReflectMaterial.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties/QPropertyRowBase.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "widgets/QDragToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kNoCube = QStringLiteral("选择环境反射球");

template<class T>
void writeField(EntityBase* entity, const char* name, const T& value)
{
    entity->classDefinition()->findField(name)->value<T>(entity) = value;
}

// The panel over the real property manager and undo history, with objects whose parts are
// materials named as the test says, and reflection cubes in the engine's registry.
class MaterialWidgetTest : public HeadlessEngineFixture
{
protected:
    // The image codecs, for the texture rows' thumbnails.
    MaterialWidgetTest() { morePlugins = "Plugin=Codec_STBI\n"; }

    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
        commands.changed.connect([this] { ++historyChanges; });
        panel = std::make_unique<QMaterialWidget>();
    }

    void TearDown() override
    {
        panel.reset();
        commands.clear();
        // Each object ends with its entity.
        for (HomeEntityBase* entity : entities)
            entity->destroy();
        ServiceRegistry::instance()->reset();
        HeadlessEngineFixture::TearDown();
    }

    MaterialObject* objectWith(const QStringList& names)
    {
        auto* pillar = new HomePillar;
        entities.push_back(pillar);
        auto* object = new MaterialObject(pillar);
        for (const QString& name : names) {
            auto* material = new RenderMaterial;
            writeField(material, "orginalName", name);
            object->owned.push_back(material);
        }
        return object;
    }

    HomeEnvCube* cube(const QString& name, const QString& guid)
    {
        auto* entity = new HomeEnvCube;
        writeField(entity, "name", name);
        writeField(entity, "guid", guid);
        entities.push_back(entity);
        new EnvCube3dObject(entity);
        return entity;
    }

    static EnvReflectMaterial* reflectionOn(RenderMaterial* material, const QString& refCube)
    {
        auto* reflection = new EnvReflectMaterial;
        writeField(reflection, "refCube", refCube);
        material->setEnvReflectMaterial(reflection);
        return reflection;
    }

    Ui::QMaterialWidget& form() { return *panel->form(); }
    QWidget* editorOf(EntityBase* entity) { return properties.getPropertyWidget(entity, false); }

    static QStringList itemsOf(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // Neither editor, nor the cube list; the reflection box off and out of reach.
    void expectNoMaterialShown(QWidget* materialEditor, QWidget* reflectionEditor)
    {
        EXPECT_EQ(panel->currentMaterial(), nullptr);
        if (materialEditor)
            EXPECT_TRUE(materialEditor->isHidden());
        if (reflectionEditor)
            EXPECT_TRUE(reflectionEditor->isHidden());
        EXPECT_TRUE(form()._cmbEnvCubeSel->isHidden());
        EXPECT_FALSE(form()._chkEnvReflect->isChecked());
        EXPECT_FALSE(form()._chkEnvReflect->isEnabled());
    }

    ICommandManager commands;
    PropertyManager properties;
    std::unique_ptr<QMaterialWidget> panel;
    std::vector<HomeEntityBase*> entities;
    int historyChanges = 0;
};

TEST_F(MaterialWidgetTest, FormHasItsControlsWhereTheyBelong)
{
    struct Control {
        const char* name;
        const char* kind;
        QRect geometry;
        QString text;
    };
    const Control table[] = {
        {"_cmbSubList", "QComboBox", {74, 9, 141, 22}, {}},
        {"_materialPlace", "QWidget", {0, 40, 232, 311}, {}},
        {"_chkEnvReflect", "QCheckBox", {10, 367, 71, 16}, QStringLiteral("环境反射")},
        {"_reflectMaterialPlace", "QWidget", {0, 388, 232, 30}, {}},
        {"_cmbEnvCubeSel", "QComboBox", {85, 364, 141, 22}, {}},
        {"label", "QLabel", {10, 11, 61, 16}, QStringLiteral("材质部件：")},
    };
    QMaterialWidget fresh;
    EXPECT_EQ(fresh.size(), QSize(232, 427));
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("QMaterialWidget"));
    const QObjectList children = fresh.children();
    int position = -1;
    for (const Control& control : table) {
        auto* widget = fresh.findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_STREQ(widget->metaObject()->className(), control.kind) << control.name;
        EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            EXPECT_EQ(box->text(), control.text);
        if (auto* label = qobject_cast<QLabel*>(widget))
            EXPECT_EQ(label->text(), control.text);
        // Creation order decides the stacking of the overlapping check box and cube list.
        const int index = children.indexOf(widget);
        EXPECT_GT(index, position) << control.name;
        position = index;
    }
    EXPECT_FALSE(fresh.form()->_cmbSubList->isEditable());
}

TEST_F(MaterialWidgetTest, PartsAreListedInOrderAndEverySelectionStartsAtTheFirst)
{
    MaterialObject* chair = objectWith({"seat", "leg", "back"});
    panel->setObject(chair);
    EXPECT_EQ(itemsOf(form()._cmbSubList), (QStringList{"seat", "leg", "back"}));
    EXPECT_EQ(panel->currentMaterial(), chair->owned[0]);

    panel->selectMaterial("back");
    EXPECT_EQ(panel->currentMaterial(), chair->owned[2]);
    EXPECT_EQ(form()._cmbSubList->toolTip(), QStringLiteral("back"));

    // Selecting the object again (as every new selection does) starts over at its first part.
    panel->setObject(chair);
    EXPECT_EQ(form()._cmbSubList->currentIndex(), 0);
    EXPECT_EQ(panel->currentMaterial(), chair->owned[0]);
    EXPECT_EQ(form()._cmbSubList->toolTip(), QStringLiteral("seat"));

    MaterialObject* table = objectWith({"top"});
    panel->setObject(table);
    EXPECT_EQ(itemsOf(form()._cmbSubList), QStringList{"top"});
    EXPECT_EQ(panel->currentMaterial(), table->owned[0]);
}

// A part's name comes from a design or a downloaded package; its tooltip used to read it as
// markup, loading whatever picture an "<img>" in it named.
TEST_F(MaterialWidgetTest, ThePartsTooltipShowsItsNameAsItIs)
{
    const char* names[] = {"<b>oak</b>", "<img src=\"file:///no/such/picture.png\">", "a < b & c", "plain  two  blanks"};
    MaterialObject* object = objectWith({names[0], names[1], names[2], names[3]});
    panel->setObject(object);
    for (const char* name : names) {
        panel->selectMaterial(QString::fromUtf8(name));
        // What the tooltip shows: text that looks like markup is rendered as markup.
        const QString tip = form()._cmbSubList->toolTip();
        QTextDocument shown;
        shown.setHtml(tip);
        EXPECT_EQ(Qt::mightBeRichText(tip) ? shown.toPlainText() : tip, QString::fromUtf8(name));
        EXPECT_FALSE(tip.contains("<img")) << tip.toStdString();
    }
}

TEST_F(MaterialWidgetTest, TheMaterialEditorSitsInItsPlaceBoundToTheCurrentPart)
{
    MaterialObject* chair = objectWith({"seat", "leg"});
    panel->setObject(chair);
    panel->selectMaterial("leg");

    const auto editors = panel->findChildren<QCommonPropertyWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(editors.size(), 1);
    QCommonPropertyWidget* editor = editors.front();
    EXPECT_EQ(editor, properties.getPropertyWidget(chair->owned[0], false)) << "the manager's one editor of the class";
    EXPECT_FALSE(editor->isHidden());
    // At its place, at the size that shows its rows whole; the panel holds it and what follows.
    EXPECT_EQ(editor->pos(), form()._materialPlace->pos());
    const int frame = 2 * editor->findChild<QScrollArea*>()->frameWidth();
    EXPECT_GE(editor->width(), editor->content()->minimumWidth() + frame);
    EXPECT_EQ(editor->height(), editor->content()->height() + frame);
    EXPECT_GT(form()._chkEnvReflect->y(), editor->geometry().bottom());
    EXPECT_GT(panel->height(), form()._chkEnvReflect->geometry().bottom());
    ASSERT_FALSE(editor->rows().empty());
    panel->selectMaterial("seat");
    EXPECT_EQ(editor->rows().front()->entity(), chair->owned[0]);
    panel->selectMaterial("leg");
    EXPECT_EQ(editor->rows().front()->entity(), chair->owned[1]);
}

TEST_F(MaterialWidgetTest, NamesSelectTheirOwnMaterial)
{
    struct Case {
        const char* why;
        QString name;
        int expected; // index into the object's materials; -1: the current part stays
    };
    MaterialObject* sofa = objectWith({"布面", "cushion", "布面", QStringLiteral("木腿")});
    const Case cases[] = {
        {"a Chinese name is a name like any other", QStringLiteral("木腿"), 3},
        {"of two parts with one name only the first is reached", QStringLiteral("布面"), 0},
        {"a plain name", "cushion", 1},
        {"an unknown name changes nothing", "armrest", -1},
        {"names match exactly", "Cushion", -1},
    };
    panel->setObject(sofa);
    for (const Case& c : cases) {
        panel->selectMaterial("cushion");
        RenderMaterial* before = panel->currentMaterial();
        panel->selectMaterial(c.name);
        EXPECT_EQ(panel->currentMaterial(), c.expected < 0 ? before : sofa->owned[c.expected]) << c.why;
        EXPECT_EQ(panel->findMaterial(c.name), c.expected < 0 ? nullptr : sofa->owned[c.expected]) << c.why;
    }
}

TEST_F(MaterialWidgetTest, AReflectivePartShowsItsEditorAndItsCubeChosen)
{
    cube(QStringLiteral("环境反射 1"), "g1");
    cube(QStringLiteral("环境反射 2"), "g2");
    HomeEnvCube* gone = cube("deleted", "g3");
    gone->setAlive(false);
    MaterialObject* mirror = objectWith({"frame", "glass"});
    EnvReflectMaterial* reflection = reflectionOn(mirror->owned[1], "g2");

    panel->setObject(mirror);
    EXPECT_FALSE(form()._chkEnvReflect->isChecked());
    EXPECT_TRUE(form()._chkEnvReflect->isEnabled());
    EXPECT_TRUE(form()._cmbEnvCubeSel->isHidden());

    panel->selectMaterial("glass");
    EXPECT_TRUE(form()._chkEnvReflect->isChecked());
    QWidget* reflectionEditor = editorOf(reflection);
    EXPECT_EQ(reflectionEditor->parentWidget(), panel.get());
    EXPECT_FALSE(reflectionEditor->isHidden());
    EXPECT_EQ(reflectionEditor->pos(), form()._reflectMaterialPlace->pos());
    EXPECT_GT(reflectionEditor->y(), form()._chkEnvReflect->geometry().bottom());
    EXPECT_GT(panel->height(), reflectionEditor->geometry().bottom());
    EXPECT_FALSE(form()._cmbEnvCubeSel->isHidden());
    EXPECT_EQ(itemsOf(form()._cmbEnvCubeSel), (QStringList{kNoCube, QStringLiteral("环境反射 1"), QStringLiteral("环境反射 2")}));
    EXPECT_EQ(form()._cmbEnvCubeSel->itemData(0), QVariant());
    EXPECT_EQ(form()._cmbEnvCubeSel->itemData(1).toString(), QStringLiteral("g1"));
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 2);

    // Back to the plain part: the reflection section goes.
    panel->selectMaterial("frame");
    EXPECT_FALSE(form()._chkEnvReflect->isChecked());
    EXPECT_TRUE(reflectionEditor->isHidden());
    EXPECT_TRUE(form()._cmbEnvCubeSel->isHidden());

    // A cube that names no live cube leaves the first entry current.
    reflection->setRefCube("g3");
    panel->selectMaterial("glass");
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 0);
}

TEST_F(MaterialWidgetTest, SwitchingReflectionOnWithoutCubesGivesAReflectionWithoutCube)
{
    MaterialObject* vase = objectWith({"body"});
    panel->setObject(vase);
    form()._chkEnvReflect->click();

    EnvReflectMaterial* reflection = vase->owned[0]->envReflectMaterial();
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->refCube(), QString());
    EXPECT_EQ(reflection->reflectColor(), QColor(Qt::white));
    EXPECT_EQ(itemsOf(form()._cmbEnvCubeSel), QStringList{kNoCube});
    EXPECT_FALSE(form()._cmbEnvCubeSel->isHidden());
    EXPECT_FALSE(editorOf(reflection)->isHidden());
}

// The switch and the cube choice are saved with the design: each is one undo step, and the
// panel shows what undo and redo give back. Steps that edited a part find it again after its
// switch was undone and redone.
TEST_F(MaterialWidgetTest, TheSwitchAndTheCubeChoiceAreUndoStepsThePanelFollows)
{
    cube("first", "g1");
    cube("second", "g2");
    MaterialObject* vase = objectWith({"body"});
    RenderMaterial* body = vase->owned[0];
    body->markModelDefault();
    panel->setObject(vase);
    ASSERT_EQ(historyChanges, 0);

    form()._chkEnvReflect->click();
    EnvReflectMaterial* reflection = body->envReflectMaterial();
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->refCube(), QStringLiteral("g1")) << "the first live cube";
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 1);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_FALSE(body->isModelDefault()) << "a switched material is saved";

    form()._cmbEnvCubeSel->setCurrentIndex(2);
    EXPECT_EQ(reflection->refCube(), QStringLiteral("g2"));
    EXPECT_EQ(commands.undoCount(), 2);

    // The leading entry is no cube: the choice stays, and nothing is recorded.
    form()._cmbEnvCubeSel->setCurrentIndex(0);
    EXPECT_EQ(reflection->refCube(), QStringLiteral("g2"));
    EXPECT_EQ(commands.undoCount(), 2);
    form()._cmbEnvCubeSel->setCurrentIndex(2);
    EXPECT_EQ(commands.undoCount(), 2) << "the cube it mirrors already";

    QWidget* reflectionEditor = editorOf(reflection);
    form()._chkEnvReflect->click();
    EXPECT_EQ(body->envReflectMaterial(), nullptr);
    EXPECT_TRUE(reflectionEditor->isHidden());
    EXPECT_TRUE(form()._cmbEnvCubeSel->isHidden());
    EXPECT_EQ(commands.undoCount(), 3);
    EXPECT_EQ(historyChanges, 3);

    // Undo gives the material its own part back, and the panel shows it.
    commands.undo();
    EXPECT_EQ(body->envReflectMaterial(), reflection);
    EXPECT_TRUE(form()._chkEnvReflect->isChecked());
    EXPECT_FALSE(form()._cmbEnvCubeSel->isHidden());
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 2);
    commands.undo();
    EXPECT_EQ(reflection->refCube(), QStringLiteral("g1"));
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 1);
    commands.undo();
    EXPECT_EQ(body->envReflectMaterial(), nullptr);
    EXPECT_FALSE(form()._chkEnvReflect->isChecked());
    EXPECT_TRUE(body->isModelDefault()) << "undone, the material is left out of a save again";
    EXPECT_EQ(commands.undoCount(), 0);

    // Redone, the cube choice reaches the same part again.
    commands.redo();
    commands.redo();
    EXPECT_EQ(body->envReflectMaterial(), reflection);
    EXPECT_EQ(reflection->refCube(), QStringLiteral("g2"));
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 2);
    EXPECT_TRUE(form()._chkEnvReflect->isChecked());

    // On again after off: a new reflection, not the old cube choice; the old part ends with
    // the step that kept it.
    commands.redo();
    WeakRef<EnvReflectMaterial> kept(reflection);
    form()._chkEnvReflect->click();
    EXPECT_EQ(body->envReflectMaterial()->refCube(), QStringLiteral("g1"));
    EXPECT_TRUE(kept);
    commands.clear();
    EXPECT_FALSE(kept);
}

TEST_F(MaterialWidgetTest, FillingTheListsRunsNoReaction)
{
    cube("first", "g1");
    cube("second", "g2");
    MaterialObject* lamp = objectWith({"glass", "base"});
    EnvReflectMaterial* glass = reflectionOn(lamp->owned[0], "g2");
    int refCubeWrites = 0;
    glass->fieldChanged.connect([&](ClassDefinitionBase::Field* field, EntityBase*) {
        refCubeWrites += field->name == std::string("refCube");
    });
    MaterialObject* shade = objectWith({"shade"});
    int shadeChanges = 0;
    shade->owned[0]->materialChanged.connect([&](RenderMaterial*) { ++shadeChanges; });

    // A reflective first part checks the box while loading, and fills the cube list ...
    panel->setObject(lamp);
    EXPECT_TRUE(form()._chkEnvReflect->isChecked());
    EXPECT_EQ(lamp->owned[0]->envReflectMaterial(), glass) << "checking while loading made a new reflection";
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 2);

    // ... a plain one unchecks it; then the reflective one again, by part and by object.
    panel->setObject(shade);
    EXPECT_FALSE(form()._chkEnvReflect->isChecked());
    panel->setObject(lamp);
    panel->selectMaterial("base");
    panel->selectMaterial("glass");

    EXPECT_EQ(lamp->owned[0]->envReflectMaterial(), glass);
    EXPECT_EQ(glass->refCube(), QStringLiteral("g2"));
    EXPECT_EQ(refCubeWrites, 0);
    EXPECT_EQ(shadeChanges, 0);
    EXPECT_EQ(historyChanges, 0);
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(MaterialWidgetTest, OnlyTheCurrentMaterialIsFollowed)
{
    cube("first", "g1");
    MaterialObject* chair = objectWith({"seat", "leg"});
    panel->setObject(chair);
    panel->selectMaterial("leg");

    // A reflection attached elsewhere to the part no longer current shows nothing.
    reflectionOn(chair->owned[0], "g1");
    EXPECT_TRUE(form()._cmbEnvCubeSel->isHidden());

    // One attached to the current part shows its section, and the box says it reflects (undo
    // and redo attach and take parts away too).
    EnvReflectMaterial* leg = reflectionOn(chair->owned[1], "g1");
    EXPECT_FALSE(form()._cmbEnvCubeSel->isHidden());
    EXPECT_EQ(form()._cmbEnvCubeSel->currentIndex(), 1);
    EXPECT_FALSE(editorOf(leg)->isHidden());
    EXPECT_TRUE(form()._chkEnvReflect->isChecked());
}

TEST_F(MaterialWidgetTest, AnObjectWithoutPartsShowsNoEditorsAndTheReactionsDoNothing)
{
    cube("first", "g1");
    MaterialObject* mirror = objectWith({"glass"});
    reflectionOn(mirror->owned[0], "g1");
    panel->setObject(mirror);
    QWidget* materialEditor = editorOf(mirror->owned[0]);
    QWidget* reflectionEditor = editorOf(mirror->owned[0]->envReflectMaterial());
    ASSERT_FALSE(materialEditor->isHidden());

    panel->setObject(objectWith({}));
    EXPECT_EQ(form()._cmbSubList->count(), 0);
    expectNoMaterialShown(materialEditor, reflectionEditor);

    panel->onEnvReflectCheck(Qt::Checked);
    panel->onCubeSelected(1);
    panel->onMaterialSelect(0);
    panel->selectMaterial("glass");
    expectNoMaterialShown(materialEditor, reflectionEditor);
    EXPECT_EQ(mirror->owned[0]->envReflectMaterial()->refCube(), QStringLiteral("g1"));
    EXPECT_EQ(historyChanges, 0);

    // And a null object the same.
    panel->setObject(mirror);
    panel->setObject(nullptr);
    EXPECT_EQ(form()._cmbSubList->count(), 0);
    expectNoMaterialShown(materialEditor, reflectionEditor);
}

TEST_F(MaterialWidgetTest, ADestroyedMaterialLeavesThePanelWithoutAMaterial)
{
    cube("first", "g1");
    MaterialObject* chair = objectWith({"seat", "leg", "back"});
    reflectionOn(chair->owned[0], "g1");
    panel->setObject(chair);
    QWidget* materialEditor = editorOf(chair->owned[0]);
    QWidget* reflectionEditor = editorOf(chair->owned[0]->envReflectMaterial());
    panel->selectMaterial("seat");

    // The current part's material ends while the object stays selected.
    chair->owned[0]->destroy();
    expectNoMaterialShown(materialEditor, reflectionEditor);
    panel->onEnvReflectCheck(Qt::Checked);
    panel->onCubeSelected(1);
    EXPECT_EQ(historyChanges, 0);

    // A part whose material ended while not current cannot be chosen.
    chair->owned[2]->destroy();
    panel->selectMaterial("back");
    expectNoMaterialShown(materialEditor, reflectionEditor);
    EXPECT_EQ(panel->findMaterial("back"), nullptr);

    // The parts still alive are edited as before.
    panel->selectMaterial("leg");
    EXPECT_EQ(panel->currentMaterial(), chair->owned[1]);
    EXPECT_TRUE(form()._chkEnvReflect->isEnabled());
    EXPECT_FALSE(editorOf(chair->owned[1])->isHidden());
    chair->owned = {chair->owned[1]};
}

} // namespace

// A texture's picture may take seconds to decode: the panel shows a part at once, and the
// thumbnail when a worker has made it. Of two parts shown one after the other, the thumbnail
// of the first (smaller, so made first) is never shown for the second.
TEST_F(MaterialWidgetTest, ATexturesThumbnailIsMadeOffTheGuiThreadAndShownWhenMade)
{
    const auto picture = [this](const char* name, int side, Qt::GlobalColor colour) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = programPath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    };
    MaterialObject* table = objectWith({"top", "legs"});
    writeField(table->owned[0], "diffuse", picture("red.png", 8, Qt::red));
    writeField(table->owned[1], "diffuse", picture("green.png", 1024, Qt::green));

    panel->setObject(table);
    auto* editor = static_cast<QCommonPropertyWidget*>(editorOf(table->owned[0]));
    QTexturePropertyRow* row = nullptr;
    for (QPropertyRowBase* each : editor->rows()) {
        if (each->field()->name == "diffuse")
            row = dynamic_cast<QTexturePropertyRow*>(each);
    }
    ASSERT_NE(row, nullptr);
    const auto shows = [row] { return !row->textureButton()->icon().isNull(); };
    EXPECT_FALSE(shows()) << "made on the GUI thread, before the panel returned";
    panel->selectMaterial("legs");
    EXPECT_FALSE(shows());

    ASSERT_TRUE(QTest::qWaitFor(shows, 60000));
    const QImage shown = row->textureButton()->icon().pixmap(64, 64).toImage();
    EXPECT_EQ(shown.pixelColor(32, 32), QColor(Qt::green));
}
