#include "foundation/XmlFile.h"

#include "TempAppDir.h"

#include <gtest/gtest.h>

namespace {
std::string writeFixture(const TempAppDir& app, const QByteArray& bytes)
{
    const QString path = app.path("/fixture.xml");
    EXPECT_TRUE(writeFileBytes(bytes, path));
    return path.toLocal8Bit().toStdString();
}
} // namespace

TEST(ParseXmlFile, ReadsElementsAndAttributes)
{
    TempAppDir app;
    XmlDocument doc;
    ASSERT_TRUE(parseXmlFile(writeFixture(app, "<symbols><SymbolDefine title=\"床\"/></symbols>"), doc));
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_STREQ(doc.root()->name(), "symbols");
    EXPECT_STREQ(doc.root()->first_node()->first_attribute("title")->value(), "床");
}

TEST(ParseXmlFile, SkipsUtf8ByteOrderMark)
{
    TempAppDir app;
    XmlDocument doc;
    ASSERT_TRUE(parseXmlFile(writeFixture(app, "\xEF\xBB\xBF<setting width=\"3\"/>"), doc));
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_STREQ(doc.root()->name(), "setting");
}

TEST(ParseXmlFile, MalformedFileGivesEmptyDocumentAndIsLogged)
{
    TempAppDir app;
    XmlDocument doc;
    // The document held something before: a failed parse must not leave any of it behind.
    ASSERT_TRUE(parseXmlFile(writeFixture(app, "<old/>"), doc));
    EXPECT_FALSE(parseXmlFile(writeFixture(app, "<a><b></a>"), doc));
    EXPECT_EQ(doc.root(), nullptr);
    EXPECT_TRUE(readFileBytes(app.path("/appState/log.txt")).contains("fixture.xml"));
}

TEST(ParseXmlFile, MissingFileGivesEmptyDocument)
{
    TempAppDir app;
    XmlDocument doc;
    EXPECT_FALSE(parseXmlFile(app.path("/missing.xml").toStdString(), doc));
    EXPECT_EQ(doc.root(), nullptr);
}

namespace {
QByteArray nested(int depth, const QByteArray& inner = QByteArray())
{
    return QByteArray("<a x=\"/>\">").repeated(depth) + inner + QByteArray("</a>").repeated(depth);
}

QByteArray nestedMixed(int depth)
{
    return QByteArray("<a x=\"'/>\" y='\"/>'>").repeated(depth) + QByteArray("</a>").repeated(depth);
}
} // namespace

// The parser descends once per level: text nested without end is refused, not a crash.
TEST(ParseXmlBytes, RefusesElementsNestedBeyondAThousandLevels)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool parsed;
    };
    const QByteArray markup = "<!-- <a><a><a> --><![CDATA[<a><a>]]><?pi <a>?><b/><c></c>";
    const Case cases[] = {
        {"a thousand levels", nested(1000), true},
        {"one more", nested(1001), false},
        {"markup that only looks like start tags", nested(999, markup.repeated(50)), true},
        {"a hundred thousand unclosed levels", QByteArray("<a>").repeated(100000), false},
        // Each tag hides an end in a value quoted with the other kind of quote.
        {"mixed quotes, a thousand levels", nestedMixed(1000), true},
        {"mixed quotes, one more", nestedMixed(1001), false},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        EXPECT_EQ(parseXmlBytes(c.text, doc), c.parsed) << c.name;
        EXPECT_EQ(doc.root() != nullptr, c.parsed) << c.name;
    }
}

// rapidxml spends about 100 bytes per element and 60 per attribute: a few kilobytes of
// deflated markup would cost gigabytes. Beyond the limits the text is refused unparsed.
TEST(ParseXmlBytes, RefusesTextBeyondItsElementAndAttributeLimits)
{
    XmlLimits limits;
    limits.maxElements = 100;
    limits.maxAttributes = 200;
    const auto wrapped = [](const QByteArray& inner) { return "<r>" + inner + "</r>"; };
    const struct {
        const char* name;
        QByteArray text;
        bool parsed;
    } cases[] = {
        {"at the element limit", wrapped(QByteArray("<a/>").repeated(99)), true},
        {"one element more", wrapped(QByteArray("<a/>").repeated(100)), false},
        {"at the attribute limit", wrapped(QByteArray("<a x='1' y='2'/>").repeated(99)) , true},
        {"one attribute more", wrapped(QByteArray("<a x='1' y='2' z='3'/>").repeated(67)), false},
        {"end tags and comments are no elements",
         wrapped(QByteArray("<a></a><!-- <b/><b/> -->").repeated(99)), true},
    };
    for (const auto& c : cases) {
        XmlDocument doc;
        EXPECT_EQ(parseXmlBytes(c.text, doc, "test", limits), c.parsed) << c.name;
    }
    XmlDocument doc;
    EXPECT_FALSE(parseXmlBytes(QByteArray("<a/>").repeated(1000001), doc));
}

// A tree built or parsed counts what the parser would count of the text that prints it: the
// text parses within limits of exactly those counts, and is refused with one element or
// attribute fewer. Weighing a design before it is written relies on it.
TEST(XmlTreeSize, CountsAsTheParsersLimitsCount)
{
    const struct {
        const char* name;
        QByteArray text;
        XmlTreeSize size;
    } cases[] = {
        {"a lone element", "<a/>", {1, 0}},
        {"attributes on every level", "<a x='1'><b y='2' z='3'><c w='4'/></b><b/></a>", {4, 4}},
        {"text, comments and CDATA are no elements",
         "<a>text<!-- <b q='1'/> --><![CDATA[<b/>]]><b>more</b>tail</a>", {2, 0}},
        {"siblings after a deep branch", "<a><b><c><d/></c></b><e f='1'/><g/></a>", {6, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc;
        ASSERT_TRUE(parseXmlBytes(c.text, doc));
        const XmlTreeSize size = xmlTreeSize(*doc.root());
        EXPECT_EQ(size.elements, c.size.elements);
        EXPECT_EQ(size.attributes, c.size.attributes);

        XmlLimits exact;
        exact.maxElements = size.elements;
        exact.maxAttributes = size.attributes;
        XmlDocument within;
        EXPECT_TRUE(parseXmlBytes(c.text, within, "test", exact));
        XmlLimits fewerElements = exact;
        --fewerElements.maxElements;
        XmlDocument refused;
        EXPECT_FALSE(parseXmlBytes(c.text, refused, "test", fewerElements));
        if (size.attributes > 0) {
            XmlLimits fewerAttributes = exact;
            --fewerAttributes.maxAttributes;
            EXPECT_FALSE(parseXmlBytes(c.text, refused, "test", fewerAttributes));
        }
    }
}

// Below a given element only: its siblings and parent are not its tree.
TEST(XmlTreeSize, CountsOnlyBelowTheElement)
{
    XmlDocument doc;
    ASSERT_TRUE(parseXmlBytes("<a x='1'><b y='1'><c/></b><d z='1'/></a>", doc));
    const XmlTreeSize size = xmlTreeSize(*doc.root()->first_node("b"));
    EXPECT_EQ(size.elements, 2u);
    EXPECT_EQ(size.attributes, 1u);
}

namespace {
// The names of the parts, each parsed in turn, with its "n" attribute where it has one.
std::vector<std::string> partNames(XmlPartedDocument& doc)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc.partCount(); ++i) {
        const rapidxml::xml_node<>* part = doc.part(i);
        const rapidxml::xml_attribute<>* n = part ? part->first_attribute("n") : nullptr;
        names.push_back(part ? std::string(part->name()) + (n ? std::string("=") + n->value() : "") : "(null)");
    }
    return names;
}

std::vector<std::string> childNames(const rapidxml::xml_node<>* parent)
{
    std::vector<std::string> names;
    if (!parent)
        return names;
    for (const rapidxml::xml_node<>* child = parent->first_node(); child; child = child->next_sibling())
        names.emplace_back(child->name());
    return names;
}
} // namespace

// The parts are exactly the section's child elements, whatever markup lies around and inside
// them; everything else stays in the outline.
TEST(XmlPartedDocument, TheSectionsChildrenAreItsPartsAndTheRestItsOutline)
{
    using Names = std::vector<std::string>;
    const struct {
        const char* name;
        QByteArray text;
        Names parts;
        Names outline; // the root's children
        Names section; // what the outline's section holds
    } cases[] = {
        {"plain", "<r><s><a n='1'/><b n='2'></b></s><t/></r>", {"a=1", "b=2"}, {"s", "t"}, {}},
        {"markup between and inside",
         "<?xml version='1.0'?><r><s>\n\t<!-- <x/> --><a n='1'><![CDATA[</a><y/>]]><c/></a><?p <z/> ?>"
         "<b n='&lt;2&gt;' m=\"/>\"/></s></r>",
         {"a=1", "b=<2>"}, {"s"}, {}},
        {"a part holding an element named as the section", "<r><s><a><s><a/></s></a></s></r>", {"a"}, {"s"}, {}},
        {"the section after others", "<r><t><a/></t><s><b/></s></r>", {"b"}, {"t", "s"}, {}},
        {"only the first section of the name", "<r><s><a/></s><s><b/></s></r>", {"a"}, {"s", "s"}, {}},
        {"an empty section", "<r><s/><t/></r>", {}, {"s", "t"}, {}},
        {"no section", "<r><t><a/></t></r>", {}, {"t"}, {}},
        {"a section deeper down is none", "<r><t><s><a/></s></t></r>", {}, {"t"}, {}},
        {"a name that only begins like the section", "<r><ss><a/></ss></r>", {}, {"ss"}, {}},
        // Markup that ends where the parser ends it, not at the first '>' or terminator.
        {"a tag inside a DOCTYPE's subset", "<r><s><!DOCTYPE x [ <!ENTITY e 'a>b'> <a/> ]><b/></s></r>", {"b"}, {"s"}, {}},
        {"a comment whose start looks like its end", "<r><s><!--><a/>--><b/></s></r>", {"b"}, {"s"}, {}},
        {"an instruction whose start looks like its end", "<r><s><?><a/>?><b/></s></r>", {"b"}, {"s"}, {}},
        {"a quote in an attribute name", "<r><s><a x'y=\"1>\" n='1'/><b/></s></r>", {"a=1", "b"}, {"s"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlPartedDocument doc;
        ASSERT_TRUE(doc.parse(c.text, "s", "test"));
        EXPECT_STREQ(doc.root()->name(), "r");
        EXPECT_EQ(childNames(doc.root()), c.outline);
        EXPECT_EQ(childNames(doc.root()->first_node("s")), c.section);
        EXPECT_EQ(partNames(doc), c.parts);
    }
}

// Parts are parsed one at a time, after the outline: a fault in any of them, even in the
// last, must refuse the text before the first part is handed out.
TEST(XmlPartedDocument, AFaultAnywhereRefusesTheWholeText)
{
    const auto text = [](const QByteArray& last) { return "<r><s><a/><b></b>" + last + "</s><t/></r>"; };
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"an attribute without a value", text("<c x/>")},
        // Only a parse that decodes character references sees this one.
        {"a character beyond Unicode", text("<c x='&#x110000;'/>")},
        {"a part that never ends", "<r><s><a/><c>"},
        {"a part ended twice", text("<c></c></c>")},
        {"a faulty outline", "<r><s><a/></s><t x/></r>"},
        {"text directly in the outline's place", "junk<r><s><a/></s></r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlPartedDocument doc;
        EXPECT_FALSE(doc.parse(c.text, "s", "test"));
        EXPECT_EQ(doc.root(), nullptr);
        EXPECT_EQ(doc.partCount(), 0u);
        // The plain parser agrees.
        XmlDocument whole;
        EXPECT_FALSE(parseXmlBytes(c.text, whole));
    }
    XmlLimits limits;
    limits.maxElements = 3;
    XmlPartedDocument doc;
    EXPECT_FALSE(doc.parse("<r><s><a/><b/><c/></s></r>", "s", "test", limits));
}

// A sound text with more elements or attributes than the limits take is too large to read, not
// damaged, and its reader must be able to say so; a text nested deeper than the limit, a fault
// or a part its check refuses is no such text.
TEST(XmlPartedDocument, TellsATextThatHoldsTooMuchFromADamagedOne)
{
    XmlLimits whole;
    whole.maxDepth = 5;
    whole.maxElements = 10;
    whole.maxAttributes = 10;
    XmlLimits outline;
    outline.maxElements = 4;
    outline.maxAttributes = 2;
    const auto text = [](const QByteArray& parts, const QByteArray& rest = {}) {
        return "<r><s>" + parts + "</s>" + rest + "</r>";
    };
    const XmlPartedDocument::PartCheck refuseC = [](const rapidxml::xml_node<>& part) {
        return part.name()[0] != 'c';
    };
    const struct {
        const char* name;
        QByteArray text;
        bool parsed;
        bool holdsTooMuch;
    } cases[] = {
        {"at every limit", text("<a x='1'/>" + QByteArray("<a/>").repeated(5), "<t y='1' z='2'/><t/>"), true, false},
        {"parts beyond the whole text's elements", text(QByteArray("<a/>").repeated(9)), false, true},
        {"parts beyond the whole text's attributes", text(QByteArray("<a x='1' y='2' z='3' w='4'/>").repeated(3)), false,
         true},
        {"an outline beyond its elements", text("<a/>", "<t/><t/><t/>"), false, true},
        {"an outline beyond its attributes", text("<a/>", "<t x='1' y='2' z='3'/>"), false, true},
        {"nested beyond the depth", text("<a><b><c><d><e/></d></c></b></a>"), false, false},
        {"not well-formed", text("<a x/>"), false, false},
        {"a part the check refuses", text("<a/><c/>"), false, false},
    };
    XmlPartedDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.parse(c.text, "s", "test", whole, outline, refuseC), c.parsed);
        EXPECT_EQ(doc.holdsTooMuch(), c.holdsTooMuch);
    }
}
