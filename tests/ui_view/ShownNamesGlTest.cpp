#include "StandInProgramFixture.h"
#include "support/ModalAnswer.h"
#include "support/ShownMarkup.h"

#include "document/contents/HomeText.h"
#include "document/home/HomeDesignLayer.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"
#include "plan2d/IPropertyManager.h"
#include "ui/QHomeObjectEditWidget.h"
#include "web/QShareConfirm.h"
#include "web/QSharedModelBrowser.h"
#include "widgets/QDragToolButton.h"

#include <QPushButton>
#include <QToolBox>

namespace {

// The running program with a design whose every name holds markup: its file's and folder's
// names, a layer's title, the title of a symbol it embeds, the part of a custom model, a text
// and its font family; and a shared model titled so by the web service.
class ShownNamesGlTest : public StandInProgramFixture {
protected:
    // Writes a string field the program has no setter for, as a design file would.
    template <class Entity>
    static void setText(Entity* entity, const char* field, const QString& value)
    {
        ClassDefinitionBase::Field* found = entity->classDefinition()->findField(field);
        ASSERT_NE(found, nullptr) << field;
        *static_cast<QString*>(found->valueAddress(entity)) = value;
    }

    // Saves the design described above under its name and opens it as the user would.
    void openMarkedDesign()
    {
        HomeDocument* doc = document();
        HomeDesignLayer* layer = doc->layers().front()->createChild();
        setText(layer, "title", probe.name(QStringLiteral("图层")));

        const QString dxf = folder.filePath(probe.fileName(QStringLiteral("图元")) + QStringLiteral(".dxf"));
        ASSERT_TRUE(QFile::copy(appFilePath("/innersymbol/round_table.dxf"), dxf));
        SymbolDefine* symbol = ISymbolManager::service()->importDxfSymbol(dxf);
        ASSERT_NE(symbol, nullptr);
        symbolUrl = symbol->symbol()->symbolUrl();

        EmbedFileManager& files = EmbedFileManager::instance();
        const QByteArray mesh = boxMesh(Ogre::Vector3(1.0f, 0.6f, 0.8f));
        FbxObjectEntity part;
        part.setRefMesh(files.addFile(mesh, QString::fromLatin1(kMeshExtension)));
        part.setObjectName(probe.name(QStringLiteral("部件")));
        std::vector<FbxObjectEntity*> parts{&part};
        auto* object = new HomeObject;
        object->setSymbolUrl(symbolUrl);
        object->setPosition3d(Ogre::Vector3(boxCentre().x, boxCentre().y, 0));
        object->setCustomModel(files.addFile(partListBytes(parts), QString::fromLatin1(kPartListExtension)), nullptr);
        doc->addEntity(object);

        auto* text = new HomeText;
        text->setPosition({2, 2});
        setText(text, "fontFamily", probe.name(QStringLiteral("字体")));
        text->setText(probe.name(QStringLiteral("文字")));
        doc->addEntity(text);

        ASSERT_TRUE(QDir(folder.path()).mkdir(probe.fileName(QStringLiteral("文件夹"))));
        path = folder.filePath(probe.fileName(QStringLiteral("文件夹")) + "/" + probe.fileName(QStringLiteral("设计"))
                               + QStringLiteral(".homx"));
        ASSERT_TRUE(doc->save(path));
        openFile(path);
        ASSERT_EQ(window->path(), path);
        tick();
    }

    // Walks the shown windows: nothing may read a name as markup, nor open the picture its
    // tag names; the places are those expected to show a name, as it is.
    void expectShownAsIs(const std::string& where, const std::vector<std::string>& places)
    {
        tick();
        const ShownMarkup found = walkShownWindows();
        for (const std::string& fault : found.faults)
            ADD_FAILURE() << where << ": " << fault;
        for (const std::string& fault : watch.found.faults)
            ADD_FAILURE() << where << ", as it came to show: " << fault;
        watch.found.faults.clear();
        for (const std::string& place : places)
            EXPECT_TRUE(found.shows(place)) << where << ": no name shown at " << place;
        EXPECT_EQ(probe.reads(), 0) << where << ": the picture a name's markup names was read";
    }

    MarkupProbe probe;
    ShownLabelWatch watch;
    QTemporaryDir folder;
    QString symbolUrl;
    QString path;
};

// A name from a design, a package or the web service is shown as the text it is: the main
// window's title used to show the design's path as rich text, reading the file its "<img>"
// named (a device or a pipe would hold the program), and so did the share dialog with the
// symbol's title and the texture box with the file's path.
TEST_F(ShownNamesGlTest, NamesFromADesignOrTheServiceShowAsTheyAreEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(openMarkedDesign());
    expectShownAsIs("3D, opened", {"DomivoClass: _lbTitle"});

    ObjectBase3d* object = objectOf<HomeObject>();
    ASSERT_NE(object, nullptr);
    selection()->select(object, object->sceneNode(), nullptr);
    expectShownAsIs("3D, the object selected", {"_cmbSubList"});

    // The texture of the part's material, dropped from a file that names markup too and
    // holds nothing, which is refused with a box naming the file.
    auto* texture = window->findChild<QDragToolButton*>(QStringLiteral("textureButton"));
    ASSERT_NE(texture, nullptr);
    const QString emptyFile = folder.filePath(probe.fileName(QStringLiteral("贴图")) + QStringLiteral(".png"));
    ASSERT_TRUE(QFile(emptyFile).open(QIODevice::WriteOnly));
    {
        MessageBoxAnswer box;
        texture->dropHandler(emptyFile);
        ASSERT_TRUE(box.seen().shown);
        EXPECT_TRUE(box.seen().text.contains(QDir::toNativeSeparators(emptyFile))) << box.seen().text.toStdString();
        EXPECT_EQ(box.seen().textFormat, Qt::PlainText);
    }
    expectShownAsIs("3D, the texture refused", {});

    int dialogsWalked = 0;
    const auto walkDialog = [this, &dialogsWalked](const char* where, const std::vector<std::string>& places) {
        return [this, &dialogsWalked, where, places](QDialog* dialog) {
            expectShownAsIs(where, places);
            ++dialogsWalked;
            dialog->reject();
        };
    };
    auto* furniture = window->findChild<QHomeObjectEditWidget*>();
    ASSERT_NE(furniture, nullptr);
    {
        ModalAnswer<QShareConfirm> share(20000, walkDialog("the share dialog", {"QShareConfirm: _lbNotice"}));
        furniture->findChild<QPushButton*>(QStringLiteral("_btnShareRes"))->click();
    }
    ASSERT_TRUE(standIn.seedModel(probe.name(QStringLiteral("模型")), symbolUrl, QByteArray("PK\x05\x06", 4)));
    {
        ModalAnswer<QSharedModelBrowser> browser(20000,
                                                 walkDialog("the shared models", {"QSharedModelBrowser: _tbModels item"}));
        furniture->findChild<QPushButton*>(QStringLiteral("_btnDownload"))->click();
    }
    EXPECT_EQ(dialogsWalked, 2) << "the share dialog or the shared models never showed";
    selection()->select(nullptr, nullptr, nullptr);

    button(QStringLiteral("图层管理"))->click();
    expectShownAsIs("3D, 图层管理", {"_treLayerStruct item"});

    window->form()->_btn2d->click();
    tick();
    auto* library = window->findChild<QToolBox*>(QStringLiteral("toolBox"));
    ASSERT_NE(library, nullptr);
    library->setCurrentIndex(1);
    expectShownAsIs("2D, the design's own symbols", {"DomivoClass: _lbTitle", "_lstEmbedIcons item"});
    widget("_btnLayers")->click();
    expectShownAsIs("2D, 图层", {"DomivoClass: _lbTitle", "_treLayerStruct item"});
    std::vector<HomeEntityBase*> entities;
    document()->collectEntities(entities, 0);
    for (HomeEntityBase* entity : entities) {
        IPropertyManager::service()->showEntityProperties(entity, window->geometry().center());
        const bool text = entity->typeId() == HomeText::kTypeId;
        expectShownAsIs(std::string("2D, ") + entity->className() + " selected",
                        text ? std::vector<std::string>{"_txText"} : std::vector<std::string>{});
    }
}

} // namespace
