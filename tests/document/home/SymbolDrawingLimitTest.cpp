// A drawing the import takes must never make a design that no open takes: the largest
// drawing a design may hold, saved with the program's default design and an object showing
// it, opens again; a drawing of one stored element or attribute more is refused at import.
#include "document/DocumentFixture.h"

#include "document/contents/HomeObject.h"
#include "document/home/DesignFile.h"
#include "document/home/SymbolDrawingLimit.h"
#include "document/symbols/DxfSymbol.h"
#include "foundation/XmlFile.h"

#include <gtest/gtest.h>

namespace {

const char* const kUrl = "embed:large.dxf";

// The embedded symbols of a design: one drawing of `count` records of the group.
QByteArray embedded(const char* group, const QByteArray& record, std::size_t count)
{
    return QByteArray("<embedSymbols><SymbolDefine title=\"large\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"") + kUrl
           + "\"><" + group + ">" + record.repeated(int(count)) + "</" + group + "></DxfSymbol></SymbolDefine></embedSymbols>";
}

const QByteArray kLine = "<DL_LineData x1=\"0\" y1=\"0\" x2=\"1000\" y2=\"500\"/>";
// An ellipse is the record of the most attributes.
const QByteArray kEllipse =
    "<DL_EllipseData cx=\"500\" cy=\"250\" mx=\"500\" my=\"0\" ratio=\"0.5\" angle1=\"0\" angle2=\"6.28\"/>";

class SymbolDrawingLimitTest : public DocumentFixture {
protected:
    // The library's drawing after loading the embedded symbols.
    DxfSymbol* load(const QByteArray& symbolsXml)
    {
        XmlDocument xml;
        if (!parseXmlBytes(symbolsXml, xml))
            return nullptr;
        symbols->loadEmbedSymbols(xml.root());
        return symbols->getSymbol(QString::fromLatin1(kUrl));
    }

    // The program's default design with the loaded drawing and an object showing it, saved
    // and read again.
    DesignFile::Refusal savedAndOpened()
    {
        auto* object = new HomeObject;
        object->setSymbolUrl(QString::fromLatin1(kUrl));
        doc()->addEntity(object);
        const QString file = path("large.homx");
        EXPECT_TRUE(doc()->save(file));
        return DesignFile(file).refusal();
    }
};

} // namespace

TEST_F(SymbolDrawingLimitTest, TheLargestDrawingADesignMayHoldOpensAgain)
{
    const XmlLimits limits = DesignFile::outlineLimits();
    struct Case {
        const char* name;
        const char* group;
        QByteArray record;
        // The most records within the stored drawing's share of the outline: its element
        // with one attribute (the URL), five groups and the records.
        std::size_t most;
    } cases[] = {
        {"lines by their elements", "lines", kLine, limits.maxElements - kOutlineElementsBesideDrawing - 6},
        {"ellipses by their attributes", "ellipses", kEllipse,
         (limits.maxAttributes - kOutlineAttributesBesideDrawing - 1) / 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfSymbol* over = load(embedded(c.group, c.record, c.most + 1));
        ASSERT_NE(over, nullptr);
        EXPECT_FALSE(designMayHoldSymbolDrawing(*over));
        const DxfSymbol* most = load(embedded(c.group, c.record, c.most));
        ASSERT_NE(most, nullptr);
        EXPECT_TRUE(designMayHoldSymbolDrawing(*most));
        EXPECT_EQ(savedAndOpened(), DesignFile::Refusal::None);
        newDesign();
    }
}
