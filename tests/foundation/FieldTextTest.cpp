#include "ReflectionSamples.h"

#include "foundation/FieldText.h"
#include "foundation/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The text of one attribute of the object's saved element.
std::string attributeText(SampleEntity& entity, const char* name)
{
    rapidxml::xml_document<> doc;
    rapidxml::xml_attribute<>* attribute = entity.saveXml(doc)->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : "<missing>";
}

// Reads the fields of the entity from the first element of the XML text.
void loadFromText(EntityBase& entity, const char* xml)
{
    XmlDocument document;
    ASSERT_TRUE(parseXmlBytes(QByteArray(xml), document));
    entity.loadXml(document.root());
}

// Restores the process locale it replaced.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

// The field-text cases run under the C locale and under a decimal-comma one: a Qt
// application adopts the user's locale, and the text must not change with it.
class FieldTextInLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_locale = std::make_unique<ProcessLocale>(GetParam());
        if (!m_locale->active())
            GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh generates it)";
        if (std::string(GetParam()) != "C") {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        }
    }

private:
    std::unique_ptr<ProcessLocale> m_locale;
};

struct WriteCase {
    const char* field;
    std::function<void(SampleEntity&)> set;
    const char* text;
};

TEST_P(FieldTextInLocale, WritesEachTypeInItsFixedForm)
{
    const WriteCase cases[] = {
        {"count", [](SampleEntity& e) { e.count = -1; }, "-1"},
        {"count", [](SampleEntity& e) { e.count = 42; }, "42"},
        {"ratio", [](SampleEntity& e) { e.ratio = 0.12f; }, "0.119999997318"},
        {"ratio", [](SampleEntity& e) { e.ratio = 3.0f; }, "3.000000000000"},
        {"ratio", [](SampleEntity& e) { e.ratio = 4e-13f; }, "0.000000000000"},
        {"precise", [](SampleEntity& e) { e.precise = 3.0; }, "3.000000000000"},
        {"precise", [](SampleEntity& e) { e.precise = -0.5; }, "-0.500000000000"},
        {"point", [](SampleEntity& e) { e.point = Vector2(1.5f, -2.0f); }, "1.500000000000,-2.000000000000"},
        {"position", [](SampleEntity& e) { e.position = Ogre::Vector3(1, 2, -3); },
         "1.000000000000,2.000000000000,-3.000000000000"},
        {"flag", [](SampleEntity& e) { e.flag = true; }, "1"},
        {"flag", [](SampleEntity& e) { e.flag = false; }, "0"},
        {"mask", [](SampleEntity& e) { e.mask = 4294967295u; }, "4294967295"},
        {"colour", [](SampleEntity& e) { e.colour = QColor(10, 20, 30); }, "10,20,30,1.000000"},
        {"colour", [](SampleEntity& e) { e.colour = QColor(255, 255, 255, 128); }, "255,255,255,0.501961"},
        {"label", [](SampleEntity& e) { e.label = QString::fromUtf8("墙 1"); }, "墙 1"},
        {"target", [](SampleEntity&) {}, "-1"},
    };
    for (const WriteCase& c : cases) {
        SampleEntity entity;
        c.set(entity);
        EXPECT_EQ(attributeText(entity, c.field), c.text) << c.field;
    }
}

struct ReadCase {
    const char* xml;
    std::function<bool(const SampleEntity&)> holds;
    const char* what;
};

TEST_P(FieldTextInLocale, ReadsTextByFieldType)
{
    const ReadCase cases[] = {
        {R"(<S flag="1"/>)", [](const SampleEntity& e) { return e.flag; }, "1 is true"},
        {R"(<S flag="true"/>)", [](const SampleEntity& e) { return e.flag; }, "true is true"},
        {R"(<S flag="True"/>)", [](const SampleEntity& e) { return !e.flag; }, "True is false"},
        {R"(<S flag="TRUE"/>)", [](const SampleEntity& e) { return !e.flag; }, "TRUE is false"},
        {R"(<S flag="0"/>)", [](const SampleEntity& e) { return !e.flag; }, "0 is false"},
        {R"(<S ratio="0.119999997318"/>)", [](const SampleEntity& e) { return e.ratio == 0.12f; }, "float back"},
        {R"(<S ratio="2,5"/>)", [](const SampleEntity& e) { return e.ratio == 0; }, "decimal comma is no number"},
        {R"(<S ratio="1e40"/>)", [](const SampleEntity& e) { return e.ratio == 0; }, "float out of range"},
        {R"(<S ratio=" 7.5 "/>)", [](const SampleEntity& e) { return e.ratio == 7.5f; }, "blanks around"},
        {R"(<S count="abc"/>)", [](const SampleEntity& e) { return e.count == 0; }, "int not a number"},
        {R"(<S count="12abc"/>)", [](const SampleEntity& e) { return e.count == 0; }, "int with trailing text"},
        {R"(<S count="99999999999"/>)", [](const SampleEntity& e) { return e.count == 0; }, "int out of range"},
        {R"(<S count="-17"/>)", [](const SampleEntity& e) { return e.count == -17; }, "negative int"},
        {R"(<S mask="-1"/>)", [](const SampleEntity& e) { return e.mask == 0; }, "unsigned with minus"},
        {R"(<S mask="4294967296"/>)", [](const SampleEntity& e) { return e.mask == 0; }, "unsigned out of range"},
        {R"(<S precise="0.1"/>)", [](const SampleEntity& e) { return e.precise == 0.1; }, "double"},
        {R"(<S point=",5"/>)", [](const SampleEntity& e) { return e.point == Vector2(0, 5); }, "empty first part"},
        {R"(<S point="7"/>)", [](const SampleEntity& e) { return e.point == Vector2(7, 0); }, "one part only"},
        {R"(<S point="1,2,3"/>)", [](const SampleEntity& e) { return e.point == Vector2(1, 2); }, "extra part"},
        {R"(<S position="1,2"/>)", [](const SampleEntity& e) { return e.position == Ogre::Vector3(1, 2, 0); },
         "3D vector short"},
        {R"(<S colour="1,2,3,0.5"/>)",
         [](const SampleEntity& e) { return e.colour.rgba() == qRgba(1, 2, 3, 128); }, "colour"},
        {R"(<S colour=" 1, 2, 3, 0.5"/>)",
         [](const SampleEntity& e) { return e.colour.rgba() == qRgba(1, 2, 3, 128); }, "colour with blanks"},
        {R"(<S colour="1,2"/>)", [](const SampleEntity& e) { return e.colour == QColor(1, 2, 0, 255); },
         "short colour is black and opaque beyond"},
        {R"(<S colour="junk"/>)", [](const SampleEntity& e) { return e.colour == QColor(0, 0, 0, 255); },
         "colour without numbers"},
        {R"(<S colour="300,-4,20,7"/>)", [](const SampleEntity& e) { return e.colour == QColor(255, 0, 20, 255); },
         "colour out of range is clamped"},
        {R"(<S orientation="0.5 0.5 0.5 0.5"/>)",
         [](const SampleEntity& e) { return e.orientation == Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f); }, "quaternion"},
        {R"(<S orientation="0.5 0.5 0.5"/>)",
         [](const SampleEntity& e) { return e.orientation == Ogre::Quaternion::IDENTITY; }, "three numbers"},
        {R"(<S orientation="0.5 0.5 0.5 0.5 1"/>)",
         [](const SampleEntity& e) { return e.orientation == Ogre::Quaternion::IDENTITY; }, "five numbers"},
        {R"(<S orientation="a b c d"/>)",
         [](const SampleEntity& e) { return e.orientation == Ogre::Quaternion::IDENTITY; }, "no numbers"},
        {R"(<S label=""/>)", [](const SampleEntity& e) { return e.label.isEmpty(); }, "empty string"},
        {R"(<S label="old"/>)", [](const SampleEntity& e) { return e.label == "old"; }, "the text held"},
        {R"(<S label="olD"/>)", [](const SampleEntity& e) { return e.label == "olD"; }, "a text as long as the held one"},
        {R"(<S label="a &amp; &lt;b&gt; &#x5899;"/>)",
         [](const SampleEntity& e) { return e.label == QString::fromUtf8("a & <b> 墙"); }, "escaped text"},
        {R"(<S target="12"/>)", [](const SampleEntity& e) { return e.target.savedId == 12 && !e.target.get(); },
         "reference keeps only the number"},
        // Numbers that are not finite would spread into bounds and every later save.
        {R"(<S ratio="nan"/>)", [](const SampleEntity& e) { return e.ratio == 3.5f; }, "nan keeps the value"},
        {R"(<S ratio=" -inf "/>)", [](const SampleEntity& e) { return e.ratio == 3.5f; }, "-inf keeps the value"},
        {R"(<S precise="Infinity"/>)", [](const SampleEntity& e) { return e.precise == 2.5; }, "infinity, double"},
        {R"(<S point="1,nan"/>)", [](const SampleEntity& e) { return e.point == Vector2(8, 9); },
         "a vector with one nan keeps the whole vector"},
        {R"(<S ratio="nano"/>)", [](const SampleEntity& e) { return e.ratio == 0; }, "a word is no number"},
    };
    for (const ReadCase& c : cases) {
        SampleEntity entity;
        entity.label = "old";
        entity.orientation = Ogre::Quaternion(0, 1, 0, 0);
        entity.ratio = 3.5f;
        entity.precise = 2.5;
        entity.point = Vector2(8, 9);
        loadFromText(entity, c.xml);
        EXPECT_TRUE(c.holds(entity)) << c.what << ": " << c.xml;
    }
}

// A held string whose characters equal the text's bytes one by one is still not that text
// when the bytes are UTF-8 beyond ASCII.
TEST(FieldText, UnicodeTextIsReadEvenWhenItsBytesReadAsLatin1AreHeld)
{
    SampleEntity entity;
    entity.label = QString::fromLatin1("\xC3\xB6" "d");
    loadFromText(entity, "<S label=\"\xC3\xB6" "d\"/>");
    EXPECT_EQ(entity.label, QString::fromUtf8("\xC3\xB6" "d"));
}

TEST(FieldText, MissingAttributesKeepValuesAndTheFirstOfTwoNamesWins)
{
    SampleEntity entity;
    entity.count = 5;
    entity.label = "kept";
    loadFromText(entity, R"(<SampleEntity ratio="1.5" ratio="2.5" unknown="x" Count="9"/>)");
    EXPECT_EQ(entity.ratio, 1.5f);
    EXPECT_EQ(entity.count, 5); // names are case-sensitive
    EXPECT_EQ(entity.label, "kept");
}

TEST(FieldText, ReadingEmitsNothing)
{
    SampleEntity entity;
    int changes = 0;
    entity.fieldChanged.connect([&](ClassDefinitionBase::Field*, EntityBase*) { ++changes; });
    loadFromText(entity, R"(<SampleEntity point="1,2" count="3"/>)");
    EXPECT_EQ(changes, 0);
}

// Every field type survives write, print, parse and read with identical text, whatever the
// locale's decimal point.
TEST_P(FieldTextInLocale, EveryFieldTypeGivesBackTheSameText)
{
    SampleEntity other;
    other.assignSaveId(5);
    SampleEntity entity;
    entity.assignSaveId(6);
    entity.setZOffset(0.25f);
    entity.setLayerId(3);
    entity.count = -42;
    entity.label = QString::fromUtf8("Wand \"1\" <&> 墙");
    entity.ratio = 0.12f;
    entity.point = Vector2(1.5f, -2.0001f);
    entity.flag = true;
    entity.precise = 1234.5678125;
    entity.mask = 4000000000u;
    entity.colour = QColor(10, 20, 30, 128);
    entity.position = Ogre::Vector3(0.3f, -7.25f, 1.0e6f);
    entity.orientation = Ogre::Quaternion(0.70710677f, 0.1f, -0.2f, 0.30000001f);
    entity.target.set(&other);

    const std::string written = saveToText(&entity);
    XmlDocument document;
    ASSERT_TRUE(parseXmlBytes(QByteArray::fromStdString(written), document));
    EntityBase* created = EntityBase::createFromXml(document.root());
    ASSERT_NE(created, nullptr);
    auto* loaded = static_cast<SampleEntity*>(created);
    SaveIdMap saveIds;
    other.registerSaveId(saveIds);
    loaded->registerSaveId(saveIds);
    loaded->resolveReferences(saveIds);

    EXPECT_EQ(saveToText(loaded), written);
    EXPECT_EQ(loaded->count, entity.count);
    EXPECT_EQ(loaded->label, entity.label);
    EXPECT_EQ(loaded->ratio, entity.ratio);
    EXPECT_EQ(loaded->point, entity.point);
    EXPECT_EQ(loaded->flag, entity.flag);
    EXPECT_EQ(loaded->precise, entity.precise);
    EXPECT_EQ(loaded->mask, entity.mask);
    EXPECT_EQ(loaded->colour, entity.colour);
    EXPECT_EQ(loaded->position, entity.position);
    EXPECT_EQ(loaded->orientation, entity.orientation);
    EXPECT_EQ(loaded->target.get(), &other);
    EXPECT_EQ(loaded->zOffset(), 0.25f);
    EXPECT_EQ(loaded->layerId(), 3);
    loaded->destroy();
}

INSTANTIATE_TEST_SUITE_P(Locales, FieldTextInLocale, ::testing::Values("C", "de_DE.UTF-8"));

TEST(FieldText, PlainRecordsUseTheirOwnDefinition)
{
    struct LineRecord {
        double x1 = 0;
        double y1 = 0;
        int colour = 0;
    };
    ExternalClassDefinition definition("DL_LineData");
    definition.addDoubleField("x1", &LineRecord::x1);
    definition.addDoubleField("y1", &LineRecord::y1);
    definition.addIntField("colour", &LineRecord::colour);
    EXPECT_EQ(ClassDefinitionBase::findClass("DL_LineData"), nullptr);
    EXPECT_EQ(definition.create(), nullptr);

    LineRecord line{2.5, -1, 7};
    rapidxml::xml_document<> doc;
    rapidxml::xml_node<>* element = doc.allocate_node(rapidxml::node_element, "DL_LineData");
    writeFieldsToXml(element, doc, &line, definition);
    EXPECT_EQ(printElement(element), R"(<DL_LineData x1="2.500000000000" y1="-1.000000000000" colour="7"/>)");

    LineRecord copy;
    readFieldsFromXml(element, &copy, definition);
    EXPECT_EQ(copy.x1, 2.5);
    EXPECT_EQ(copy.y1, -1);
    EXPECT_EQ(copy.colour, 7);
}

// An int that picks a kind or a part is only taken within its declared range.
TEST(FieldText, SelectorIntsOutsideTheirRangeKeepTheirValue)
{
    struct Record {
        int kind = 1;
    };
    ExternalClassDefinition definition("Record");
    definition.addIntField("kind", &Record::kind, 0, 3);
    const struct {
        const char* text;
        int kind;
    } cases[] = {{"0", 0}, {"3", 3}, {"4", 1}, {"-1", 1}, {"-2147483648", 1}, {"2147483647", 1}};
    for (const auto& c : cases) {
        Record record;
        fieldFromText(definition.fields()[0], &record, c.text, std::strlen(c.text));
        EXPECT_EQ(record.kind, c.kind) << c.text;
    }
}

// A coordinate or size beyond its declared range is damage, kept out like "nan"; fields
// without a range take any finite number.
TEST(FieldText, CoordinatesBeyondTheirRangeKeepTheirValue)
{
    struct Record {
        float length = 1;
        Vector2 point{1, 1};
        Ogre::Vector3 position{1, 1, 1};
        float free = 1;
    };
    ExternalClassDefinition definition("Record");
    definition.addFloatField("length", &Record::length, 100.0f);
    definition.addVector2Field("point", &Record::point, 100.0f);
    definition.addVector3Field("position", &Record::position, 100.0f);
    definition.addFloatField("free", &Record::free);
    const struct {
        const char* field;
        const char* text;
        bool taken;
    } cases[] = {
        {"length", "100", true},          {"length", "-100", true},      {"length", "100.01", false},
        {"length", "-1e30", false},       {"point", "100,-100", true},   {"point", "3,-100.5", false},
        {"point", "1e19,0", false},       {"position", "0,0,100", true}, {"position", "0,0,-101", false},
        {"free", "1e30", true},
    };
    for (const auto& c : cases) {
        Record record;
        fieldFromText(*definition.findField(c.field), &record, c.text, std::strlen(c.text));
        const Record untouched;
        const bool kept = record.length == untouched.length && record.point == untouched.point
            && record.position == untouched.position && record.free == untouched.free;
        EXPECT_EQ(!kept, c.taken) << c.field << "=" << c.text;
    }
}

TEST(FieldText, LoadingFieldsFromAFileKeepsWhatTheFileLacks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto writeFile = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder.filePath(name).toStdString();
    };
    SampleEntity entity;
    entity.count = 8;
    EXPECT_TRUE(loadEntityFieldsFromFile(&entity, writeFile("good.xml", R"(<SampleEntity ratio="0.5"/>)")));
    EXPECT_EQ(entity.ratio, 0.5f);
    EXPECT_EQ(entity.count, 8);

    for (const QByteArray& bad : {QByteArray(), QByteArray("<SampleEntity ratio=\"1\""), QByteArray("just text")}) {
        const std::string path = writeFile("bad.xml", bad);
        EXPECT_FALSE(loadEntityFieldsFromFile(&entity, path)) << bad.constData();
        EXPECT_EQ(entity.ratio, 0.5f);
    }
    EXPECT_FALSE(loadEntityFieldsFromFile(&entity, folder.filePath("missing.xml").toStdString()));
}

} // namespace
