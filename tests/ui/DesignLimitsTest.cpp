// Every limit the reader keeps is kept where the design changes. For each, a design is grown
// to the limit through the program's own tools, panels, imports and history (their buttons,
// keys and drops), saved and read again as an open reads it; one step more is refused where it
// is made, with one message, and leaves the design and its undo history as they were. The
// designs start from files near the limit, as a user's long work would leave them; the last
// steps are the user's.
#include "plan2d/SelectToolFixture.h"
#include "plan2d/WallToolFixture.h"
#include "support/ModalAnswer.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"
#include "document/symbols/SymbolDefine.h"
#include "document/walls/HomeWall.h"
#include "foundation/PropertyEditRecorder.h"
#include "foundation/XmlFile.h"
#include "plan2d/tools/CreatePillarViewHandler.h"
#include "ui/DesignLimitMessages.h"
#include "ui/QSymbolBrowser.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties/QStringPropertyRow.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "ui/properties2d/QPillarProperties.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "ui/properties2d/QTextProperties.h"
#include "ui_QPillarProperties.h"
#include "ui_QSymbolBrowser.h"
#include "ui_QTextProperties.h"
#include "widgets/QDragToolButton.h"

// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <QAbstractSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <chrono>
#include <functional>
#include <iterator>
#include <string>

namespace {

const char* const kTooMany = "操作未执行：设计中的对象太多，本软件打不开更大的设计";
const char* const kHoldsTooMuch = "操作未执行：设计中的对象太大，或所含的点、模型部件或文字太多，本软件打不开更大的设计";
const char* const kDocumentTooLarge = "操作未执行：设计文档的内容太多，本软件打不开更大的设计";
const char* const kTextTooLong = "文字太长，未能输入：一段文字最多 64 KB（约 21845 个汉字）";

// The texts of the message boxes shown while the work runs and the deferred calls it leaves
// behind run: each box is noted and closed as it comes (the first after `whileShown`, when
// given). A box is shown from a call deferred by the entry that refused; the marker posted
// after the work runs after every such call, so once it has run every box the work led to has
// come and gone.
std::string boxesAfter(const std::function<void()>& work, const std::function<void()>& whileShown = {})
{
    std::string texts;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const bool first = texts.empty();
        texts += (first ? "" : " | ") + box->text().toStdString();
        if (first && whileShown)
            whileShown();
        box->reject();
    });
    closer.start(10);
    work();
    bool ran = false;
    QTimer::singleShot(0, qApp, [&ran] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, 60000)) << "the deferred calls did not run";
    return texts;
}

// A picture file of that size, one colour.
void writePicture(const QString& path, int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    EXPECT_TRUE(picture.save(path, "png")) << path.toStdString();
}

QByteArray mainXmlOf(const QString& path)
{
    return ZipArchive(path).entryData(QStringLiteral("main.xml"));
}

std::size_t unitsOnFile(const QString& path)
{
    const DesignFile file(path);
    EXPECT_TRUE(file.isReadable()) << path.toStdString();
    return file.countedKindUnits() + file.countedHeldUnits();
}

std::size_t outlineElementsOnFile(const QString& path)
{
    XmlDocument xml;
    EXPECT_TRUE(parseXmlBytes(mainXmlOf(path), xml));
    std::size_t elements = 0;
    std::function<void(const rapidxml::xml_node<>*)> count = [&](const rapidxml::xml_node<>* element) {
        ++elements;
        if (std::strcmp(element->name(), DesignFile::kEntitiesSection) == 0)
            return;
        for (auto* child = element->first_node(); child; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_element)
                count(child);
        }
    };
    count(xml.root());
    return elements;
}

// A drawing of that many short lines side by side: each line one element of its symbol.
QByteArray dxfOfLines(int lines)
{
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < lines; ++i) {
        const QByteArray x = QByteArray::number(i);
        dxf += "  0\nLINE\n  8\n0\n 10\n" + x + "\n 20\n0\n 30\n0\n 11\n" + x + "\n 21\n10\n 31\n0\n";
    }
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

} // namespace

class DesignLimitsTest : public SelectToolFixture {
protected:
    void SetUp() override
    {
        SelectToolFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The shell's property manager in place of the plan tests' stand-in.
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->reset();
        registry->registerService(&viewService, IViewService2D::kServiceId);
        registry->registerService(&commands, ICommandManager::serviceId);
        registry->registerService(&pickSet, I2DSceneManager::kServiceId);
        registry->registerService(symbols.get(), ISymbolManager::kServiceId);
        registry->registerService(editor.get(), IObjectEditor::kServiceId);
        registry->registerService(&manager, IPropertyWidgetRefresher::serviceId);
        panel = std::make_unique<QPropertiesPanel>();
        browser = std::make_unique<QSymbolBrowser>();
    }
    void TearDown() override
    {
        browser.reset();
        panel.reset();
        SelectToolFixture::TearDown();
    }

public:

    QString path(const QString& name) const { return folder.filePath(name); }

    // What the shell's New does.
    void newDesign()
    {
        viewService.clearHandlers();
        doc()->clear();
        doc()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
    }

    // What the shell's Open does: the file is read and checked, then taken in.
    void open(const QString& file)
    {
        DesignFile design(file);
        ASSERT_TRUE(design.isReadable()) << file.toStdString();
        newDesign();
        ASSERT_TRUE(doc()->load(design));
        viewService.setHandler(tool->handler(), 1);
    }

    // The shell's Save, and the check that an open takes what it wrote.
    void expectSavedAndOpened(const QString& file)
    {
        DesignLimit refused = DesignLimit::None;
        ASSERT_TRUE(doc()->save(file, &refused)) << int(refused);
        EXPECT_TRUE(DesignFile(file).isReadable());
    }

    // The design as a save would write it.
    std::string designText()
    {
        rapidxml::xml_document<> document;
        doc()->writeMainXml(document, true);
        std::string text;
        rapidxml::print(std::back_inserter(text), document);
        return text;
    }

    // Walls each holding a window (20 units each), a text of 1,727 bytes and a pillar.
    QString wallsDesign(int walls)
    {
        const QString file = path(QStringLiteral("walls_%1.homx").arg(walls));
        if (QFile::exists(file))
            return file;
        newDesign();
        for (int i = 0; i < walls; ++i) {
            const float x = float(i % 100) * 5;
            const float y = float(i / 100) * 5 + 10;
            HomeWall* wall = addWall({x, y}, {x + 4, y}, HomeWall::AlongX);
            auto* window = new HomeWindow;
            window->setPosition(1);
            window->setWidth(1);
            wall->addAttachment(window);
        }
        auto* text = new HomeText;
        text->setText(QString(1727, QLatin1Char('t')));
        text->setPosition({-6, 1});
        doc()->addEntity(text);
        addPillar({1, 5});
        EXPECT_TRUE(doc()->save(file));
        return file;
    }

    // 149,999 units, as the reader counts the file.
    QString unitsDesign()
    {
        const QString file = wallsDesign(7499);
        EXPECT_EQ(unitsOnFile(file), DesignFile::kMaxDesignUnits - 1);
        return file;
    }

    // 201 units below the limit: room for a picture of 4 pixels square (176 units), not for
    // one of 512 (309).
    QString picturesRoomDesign()
    {
        const QString file = wallsDesign(7489);
        EXPECT_EQ(unitsOnFile(file), DesignFile::kMaxDesignUnits - 201);
        return file;
    }

    // One text 30 bytes short of the most a text may hold.
    QString longTextDesign()
    {
        const QString file = path(QStringLiteral("text.homx"));
        newDesign();
        auto* text = new HomeText;
        text->setText(QString(int(EntityHoldings::kMaxTextBytes) - 30, QLatin1Char('t')));
        doc()->addEntity(text);
        EXPECT_TRUE(doc()->save(file));
        return file;
    }

    // Pillars whose materials' names fill "main.xml", as the reader counts what a save writes,
    // to 700 bytes below its limit, and a reflection cube: room for one more pillar, not for two.
    QString fullTextDesign()
    {
        const QString file = path(QStringLiteral("bytes.homx"));
        newDesign();
        auto* cube = new HomeEnvCube;
        cube->setPosition3d(Ogre::Vector3(-5, -5, 1.5f));
        doc()->addEntity(cube);
        const qint64 target = DesignFile::kMaxMainXmlBytes - 700;
        const auto name = [](HomePillar* pillar, int length) {
            RenderMaterial* material = pillar->getMaterial();
            EntityBase::Field* field = material->classDefinition()->findField("orginalName");
            field->value<QString>(material) = QString(length, QLatin1Char('n'));
            material->fieldChanged.emit(field, material);
        };
        HomePillar* last = nullptr;
        const auto counted = [&file] { return DesignFile(file).countedSaved().bytes; };
        for (int i = 0; i < int(target / 66000); ++i) {
            last = addPillar({float(i % 50), float(i / 50) + 10});
            name(last, 65000);
        }
        // The text grows by a byte with each byte of a name.
        EXPECT_TRUE(doc()->save(file));
        name(last, int(65000 + target - counted()));
        EXPECT_TRUE(doc()->save(file));
        EXPECT_EQ(counted(), target);
        return file;
    }

    // Imported drawings that fill the outline to ten elements below its limit: room for the
    // drawing of three lines (its entry, its drawing, five lists and the lines), not for two.
    QString fullOutlineDesign()
    {
        const QString file = path(QStringLiteral("outline.homx"));
        newDesign();
        const auto import = [this](int lines) {
            const QString dxf = path(QStringLiteral("filler_%1.dxf").arg(lines));
            QFile out(dxf);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(dxfOfLines(lines));
            out.close();
            EXPECT_NE(symbols->importDxfSymbol(dxf), nullptr);
        };
        for (int i = 0; i < 4; ++i)
            import(45000 + i);
        EXPECT_TRUE(doc()->save(file));
        const std::size_t limit = DesignFile::outlineLimits().maxElements;
        import(int(limit - 10 - outlineElementsOnFile(file)) - 7);
        EXPECT_TRUE(doc()->save(file));
        EXPECT_EQ(outlineElementsOnFile(file), limit - 10);
        return file;
    }

    HomeText* theText() const
    {
        for (HomeEntityBase* entity : doc()->entities()) {
            if (auto* text = dynamic_cast<HomeText*>(entity))
                return text;
        }
        return nullptr;
    }
    HomeEnvCube* theCube() const
    {
        std::vector<HomeEntityBase*> cubes;
        doc()->collectEntities(cubes, HomeEnvCube::kTypeId);
        return cubes.empty() ? nullptr : static_cast<HomeEnvCube*>(cubes.front());
    }
    HomePillar* aPillar() const
    {
        std::vector<HomeEntityBase*> pillars;
        doc()->collectEntities(pillars, HomePillar::kTypeId);
        return pillars.empty() ? nullptr : static_cast<HomePillar*>(pillars.back());
    }

    // A box of the pillar panel set to that many millimetres for the last pillar.
    void pillarBox(QDoubleSpinBox* Ui::QPillarProperties::*box, double millimetres)
    {
        manager.showEntityProperties(aPillar(), QPoint(500, 300));
        auto* widget = dynamic_cast<QPillarProperties*>(panel->currentWidget());
        ASSERT_NE(widget, nullptr);
        (widget->form()->*box)->setValue(millimetres);
    }

    QTextEdit* textBox(HomeText* text)
    {
        manager.showEntityProperties(text, QPoint(500, 300));
        auto* widget = dynamic_cast<QTextProperties*>(panel->currentWidget());
        EXPECT_NE(widget, nullptr);
        if (!widget)
            std::abort();
        QTextEdit* box = widget->form()->_txText;
        box->moveCursor(QTextCursor::End);
        lastBox = box;
        return box;
    }

    // The generic editor of the entity, as the 3D side panels show it, writing through a
    // recorder whose clock only the test moves: the writes of one row follow each other within
    // a burst however long the machine takes between them.
    template <class Row>
    Row* rowOf(EntityBase* entity, const char* field)
    {
        auto* editor = static_cast<QCommonPropertyWidget*>(manager.getPropertyWidget(entity, false));
        editor->setRecorder(&burst);
        for (QPropertyRowBase* row : editor->rows()) {
            if (row->field()->name == field) {
                // A box of the editor takes the undo key as every box of a panel does.
                if (auto* box = editor->findChild<QAbstractSpinBox*>())
                    lastBox = box;
                return dynamic_cast<Row*>(row);
            }
        }
        ADD_FAILURE() << "no row " << field;
        std::abort();
    }

    // A picture file dropped on the texture row of the pillar's material.
    void dropPicture(const QString& file)
    {
        QDragToolButton* button = rowOf<QTexturePropertyRow>(aPillar()->getMaterial(), "diffuse")->textureButton();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(button, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &drop);
    }

    // Text pasted at the end of the cube's name, entered with the Return key.
    void pasteIntoName(const QString& text)
    {
        QLineEdit* box = rowOf<QStringPropertyRow>(theCube(), "name")->lineEdit();
        lastBox = box;
        box->end(false);
        box->insert(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The symbol browser's import button, and the file chosen in its dialog.
    void importThroughButton(const QString& dxf)
    {
        ModalAnswer<QFileDialog> choose(60000, [dxf](QFileDialog* dialog) {
            dialog->setDirectory(QFileInfo(dxf).path());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(dxf);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        browser->form()->_btnImportDxf->click();
    }

    // A click of the pillar tool at the point.
    void placePillar(const Vector2& at)
    {
        pillarTool.install();
        clickAt(at);
    }

    // A Shift-drag of the pillar in the plan: it stays, its copy comes along.
    void copyPillar(float dx)
    {
        viewService.setHandler(tool->handler(), 1);
        HomePillar* pillar = aPillar();
        const Vector2 from = pillar->position();
        clickAt(from);
        dragPixels(from, {{5, 0}, {int(dx * 70), 0}}, Qt::ShiftModifier);
    }

    // Ctrl+Z and Ctrl+Y in the text panel's box, which act on the design's history.
    void undo() { QTest::keyClick(textBox(theText()), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(textBox(theText()), Qt::Key_Y, Qt::ControlModifier); }

    // A change made outside the editor: the entity API as a plug-in or a fault would use it.
    static void addPillarBehindTheEditorsBack(const Vector2& at) { addPillar(at); }

    // A click of the select tool at the point, then the Delete key.
    void deleteAt(const Vector2& at)
    {
        viewService.setHandler(tool->handler(), 1);
        clickAt(at);
        driver->key(Qt::Key_Delete);
    }

    PropertyManager manager;
    std::chrono::steady_clock::time_point now;
    PropertyEditRecorder burst{nullptr, [this] { return now; }};
    // The panel box the last step used.
    QWidget* lastBox = nullptr;
    std::unique_ptr<QPropertiesPanel> panel;
    std::unique_ptr<QSymbolBrowser> browser;
    CreatePillarViewHandler pillarTool;
    DesignLimitNotice notice;
    QTemporaryDir folder;
};

namespace {

struct Row {
    // The row's name among the tests.
    const char* name;
    const char* what;
    QString (DesignLimitsTest::*design)();
    // The steps up to the limit, each of which the editor takes.
    std::function<void(DesignLimitsTest&)> grow;
    // One step more.
    std::function<void(DesignLimitsTest&)> step;
    const char* message;
    // The step goes on with the last step of the growth (the same field of the same entity in
    // a burst): no command of its own.
    bool continues = false;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Row>& limitRows()
{
    static const std::vector<Row> rows = {
        {"PillarToolAtTheEntities", "the pillar tool at the entities' limit", &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) { t.placePillar({2, 5}); },
         [](DesignLimitsTest& t) { t.placePillar({3, 5}); }, kTooMany},
        {"CopyDraggedAtTheEntities", "a copy dragged out of a pillar at the entities' limit", &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) { t.copyPillar(1); }, [](DesignLimitsTest& t) { t.copyPillar(2); }, kTooMany},
        {"TextTypedUpToTheHoldings", "typing into the text panel up to what the entities may hold", &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) {
             // 1,728 bytes weigh a unit more than 1,727; 1,823 no more than 1,728.
             QTest::keyClicks(t.textBox(t.theText()), QString(96, QLatin1Char('a')));
         },
         [](DesignLimitsTest& t) { QTest::keyClicks(t.textBox(t.theText()), QStringLiteral("a")); }, kHoldsTooMuch},
        {"UndoOfARemovalPastTheLimit", "undoing a removal when a change made past the limit behind the editor's back was taken away",
         &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) {
             DesignLimitsTest::addPillarBehindTheEditorsBack({4, 5});
             DesignLimitsTest::addPillarBehindTheEditorsBack({5, 5});
             t.deleteAt({5, 5});
         },
         [](DesignLimitsTest& t) { t.undo(); }, kTooMany},
        {"RedoOfAPlacedPillar", "redoing a placed pillar when the design grew behind the editor's back",
         &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) {
             t.placePillar({2, 5});
             t.undo();
             DesignLimitsTest::addPillarBehindTheEditorsBack({4, 5});
         },
         [](DesignLimitsTest& t) { t.redo(); }, kTooMany},
        // A pillar of 0.6 by 0.4 m weighs 2 units, of 0.6 by 0.6 m 3. The pillar is moved in
        // between, so that the size's second write is a step of its own.
        {"PillarPanelUpToTheHoldings", "the pillar panel making a pillar larger up to what the entities may hold", &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) {
             t.pillarBox(&Ui::QPillarProperties::_spWidth, 600);
             t.pillarBox(&Ui::QPillarProperties::_spPositionX, 1500);
         },
         [](DesignLimitsTest& t) { t.pillarBox(&Ui::QPillarProperties::_spHeight, 600); }, kHoldsTooMuch},
        {"RedoOfALargerPillar", "redoing a pillar made larger when a pillar was added behind the editor's back",
         &DesignLimitsTest::unitsDesign,
         [](DesignLimitsTest& t) {
             t.pillarBox(&Ui::QPillarProperties::_spWidth, 600);
             t.undo();
             DesignLimitsTest::addPillarBehindTheEditorsBack({4, 5});
         },
         [](DesignLimitsTest& t) { t.redo(); }, kTooMany},
        {"TextPastedUpToItsMost", "pasting into the text panel up to the most a text may hold", &DesignLimitsTest::longTextDesign,
         [](DesignLimitsTest& t) { t.textBox(t.theText())->insertPlainText(QString(30, QLatin1Char('p'))); },
         // One Chinese character is three bytes of UTF-8.
         [](DesignLimitsTest& t) { t.textBox(t.theText())->insertPlainText(QStringLiteral("中")); }, kTextTooLong},
        {"PillarToolAtTheTextsBytes", "the pillar tool at the size of \"main.xml\"", &DesignLimitsTest::fullTextDesign,
         [](DesignLimitsTest& t) { t.placePillar({-2, -2}); }, [](DesignLimitsTest& t) { t.placePillar({-3, -2}); },
         kDocumentTooLarge},
        {"SymbolImportAtTheOutline", "importing a drawing as a symbol at the outline's elements", &DesignLimitsTest::fullOutlineDesign,
         [](DesignLimitsTest& t) { t.importThroughButton(t.path(QStringLiteral("three.dxf"))); },
         [](DesignLimitsTest& t) { t.importThroughButton(t.path(QStringLiteral("three.dxf"))); }, kDocumentTooLarge},
        {"SecondPictureInABurst", "a second picture dropped on the same texture row within a burst", &DesignLimitsTest::picturesRoomDesign,
         [](DesignLimitsTest& t) { t.dropPicture(t.path(QStringLiteral("small.png"))); },
         [](DesignLimitsTest& t) {
             t.now += std::chrono::seconds(1);
             t.dropPicture(t.path(QStringLiteral("large.png")));
         },
         kHoldsTooMuch, true},
        {"CubeNamePastedInABurst", "a name pasted into a reflection cube's name row within a burst", &DesignLimitsTest::fullTextDesign,
         [](DesignLimitsTest& t) { t.pasteIntoName(QString(300, QLatin1Char('c'))); },
         [](DesignLimitsTest& t) {
             t.now += std::chrono::seconds(1);
             t.pasteIntoName(QString(500, QLatin1Char('c')));
         },
         kDocumentTooLarge, true},
    };
    return rows;
}

} // namespace

class EachLimit : public DesignLimitsTest, public testing::WithParamInterface<Row> {};

TEST_P(EachLimit, IsKeptWhereTheDesignChanges)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.what);
    {
        QFile three(path(QStringLiteral("three.dxf")));
        ASSERT_TRUE(three.open(QIODevice::WriteOnly));
        three.write(dxfOfLines(3));
    }
    writePicture(path(QStringLiteral("small.png")), 4);
    writePicture(path(QStringLiteral("large.png")), 512);

    const QString base = (this->*row.design)();
    open(base);
    const std::string beforeGrowing = row.continues ? designText() : std::string();
    EXPECT_EQ(boxesAfter([&] { row.grow(*this); }), "");
    expectSavedAndOpened(path(QStringLiteral("grown.homx")));

    const std::string before = designText();
    const int undoCount = commands.undoCount();
    const ICommand* lastUndo = commands.lastUndoCommand();
    EXPECT_EQ(boxesAfter([&] { row.step(*this); }), row.message);
    // Not compared as text: a difference of two large texts is a large diff to print.
    EXPECT_TRUE(designText() == before) << "the design changed";
    EXPECT_EQ(commands.undoCount(), undoCount);
    EXPECT_EQ(commands.lastUndoCommand(), lastUndo);
    if (row.continues) {
        // The step keeps what it held before the refused write: undone, the burst goes whole.
        QTest::keyClick(lastBox, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(designText() == beforeGrowing) << "undo did not take the burst back";
    }
}

INSTANTIATE_TEST_SUITE_P(DesignLimitsTest, EachLimit, testing::ValuesIn(limitRows()),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A key held at the limit is refused at each repeat: the user is told once, not in a box
// opened inside the one before for each repeat, also while the box shows.
TEST_F(DesignLimitsTest, RefusalsWhileTheirBoxIsUnderWayAddNone)
{
    open(unitsDesign());
    placePillar({2, 5});
    undo();
    addPillarBehindTheEditorsBack({4, 5});
    const std::string before = designText();
    const std::string boxes = boxesAfter(
        [this] {
            for (int repeat = 0; repeat < 3; ++repeat)
                redo();
        },
        [this] { redo(); });
    EXPECT_EQ(boxes, kTooMany);
    EXPECT_TRUE(designText() == before) << "the design changed";
}
