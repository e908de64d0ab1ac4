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
