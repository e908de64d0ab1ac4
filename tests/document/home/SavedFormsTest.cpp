// A design the open takes can always be saved and opened again, whatever wrote its file: the
// reader weighs "main.xml" as a save writes it (every field, the parts every object has, the
// numbers in their fixed forms), and what a save of the design writes weighs no more.
#include "document/DocumentFixture.h"
#include "document/ZipTestSupport.h"
#include "document/support/DesignKinds.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignWeight.h"
#include "foundation/ClassDefinition.h"
#include "foundation/XmlFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What a kind's design weighs beyond the same design without it, per unit of the kind, as a
// save writes it.
struct PerUnit {
    const char* kind;
    double bytes;
    double elements;
    double attributes;
};

// The room the reader gives the numbers a save gives entities and their parts, over what the
// text holds of them: each counted as wide as a design's numbers can be.
qint64 saveNumberRoom(const rapidxml::xml_node<>& element)
{
    qint64 room = 0;
    const ClassDefinitionBase* definition = ClassDefinitionBase::findClass(element.name());
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute()) {
        const std::string name(a->name(), a->name_size());
        const ClassDefinitionBase::Field* field = definition ? definition->findField(name.c_str()) : nullptr;
        if (name == "saveId" || name == "targetId" || (field && field->type == FieldEntityRef))
            room += qint64(SavedForms::kWidestSaveNumber) - qint64(a->value_size());
    }
    for (const rapidxml::xml_node<>* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            room += saveNumberRoom(*child);
    }
    return room;
}

std::size_t unitsOf(const DesignFile& file)
{
    return file.countedKindUnits() + file.countedHeldUnits() + file.countedOutlineUnits();
}

class SavedFormsTest : public DocumentFixture {
protected:
    // The design opened from its file as another program wrote it, and saved: what the reader
    // counted of both.
    struct Saved {
        SavedSize read;
        std::size_t readUnits = 0;
        SavedSize written;
        std::size_t writtenUnits = 0;
        QByteArray text;
    };
    Saved openAndSave(const designKinds::Design& design)
    {
        Saved saved;
        newDesign();
        EXPECT_TRUE(design.save(path("written.homx")));
        {
            const DesignFile read(path("written.homx"));
            EXPECT_EQ(read.refusal(), DesignFile::Refusal::None);
            saved.read = read.countedSaved();
            saved.readUnits = unitsOf(read);
        }
        EXPECT_TRUE(doc()->load(path("written.homx")));
        DesignLimit refused = DesignLimit::None;
        EXPECT_TRUE(doc()->save(path("saved.homx"), &refused)) << int(refused);
        const DesignFile written(path("saved.homx"));
        EXPECT_EQ(written.refusal(), DesignFile::Refusal::None);
        saved.written = written.countedSaved();
        saved.writtenUnits = unitsOf(written);
        saved.text = mainXmlOf(path("saved.homx"));
        return saved;
    }
};

} // namespace

// Of every kind a design holds, written as another program may write it (leaving out what it
// can): the text a save of the design writes weighs no more than the reader counted on the
// file it was opened from, in bytes, elements, attributes and units; on a text a save wrote,
// the reader counts it exactly, but for the room it gives the numbers a save gives entities.
class EveryKindSaved : public SavedFormsTest, public testing::WithParamInterface<designKinds::Kind> {};

TEST_P(EveryKindSaved, WeighsNoMoreThanTheFileOpened)
{
    const designKinds::Kind& kind = GetParam();
    std::string why;
    const std::optional<designKinds::Sized> sized = designKinds::sizeTo(kind, 1000, &why);
    ASSERT_TRUE(sized) << why;
    const Saved full = openAndSave(kind.write(sized->count, false));
    EXPECT_GE(full.read.bytes, full.written.bytes);
    EXPECT_GE(full.read.elements, full.written.elements);
    EXPECT_GE(full.read.attributes, full.written.attributes);
    EXPECT_GE(full.readUnits, full.writtenUnits);

    XmlDocument xml;
    ASSERT_TRUE(parseXmlBytes(full.text, xml));
    const XmlTreeSize tree = xmlTreeSize(*xml.root());
    EXPECT_EQ(full.written.elements, tree.elements);
    EXPECT_EQ(full.written.attributes, tree.attributes);
    EXPECT_EQ(full.written.bytes, full.text.size() + saveNumberRoom(*xml.root()));
}

INSTANTIATE_TEST_SUITE_P(SavedFormsTest, EveryKindSaved, testing::ValuesIn(designKinds::kinds()),
                         [](const testing::TestParamInfo<designKinds::Kind>& info) { return std::string(info.param.name); });

// The design of the most units and the heaviest text for them: of the kinds whose design at the
// limit the text's limits take, the one whose file the reader weighs at the most bytes for a
// unit (a save writes no more, above), filled to the limit. It opens, saves, and its file opens
// again.
TEST_F(SavedFormsTest, TheHeaviestDesignAtTheLimitSavesAndOpensAgain)
{
    const XmlLimits text = DesignFile::textLimits();
    const double limit = double(DesignFile::kMaxDesignUnits);
    const designKinds::Kind* heaviest = nullptr;
    double heaviestBytes = 0;
    std::vector<PerUnit> table;
    // What the reader counts of the kind's file, as a save would write it.
    const auto counted = [this](const designKinds::Design& design, std::size_t& units) {
        EXPECT_TRUE(design.save(path("written.homx")));
        const DesignFile read(path("written.homx"));
        EXPECT_EQ(read.refusal(), DesignFile::Refusal::None);
        units = unitsOf(read);
        return read.countedSaved();
    };
    for (const designKinds::Kind& kind : designKinds::kinds()) {
        SCOPED_TRACE(kind.name);
        std::string why;
        const std::optional<designKinds::Sized> sized = designKinds::sizeTo(kind, 1000, &why);
        ASSERT_TRUE(sized) << why;
        std::size_t fullUnits = 0;
        std::size_t bareUnits = 0;
        const SavedSize full = counted(kind.write(sized->count, false), fullUnits);
        const SavedSize bare = counted(kind.write(sized->count, true), bareUnits);
        const double units = double(fullUnits) - double(bareUnits);
        const PerUnit row{kind.name, double(full.bytes - bare.bytes) / units,
                          (double(full.elements) - double(bare.elements)) / units,
                          (double(full.attributes) - double(bare.attributes)) / units};
        table.push_back(row);
        const bool fits = row.bytes * limit <= double(DesignFile::kMaxMainXmlBytes)
                          && row.elements * limit <= double(text.maxElements)
                          && row.attributes * limit <= double(text.maxAttributes);
        if (fits && row.bytes > heaviestBytes) {
            heaviest = &kind;
            heaviestBytes = row.bytes;
        }
    }
    std::printf("%-24s %12s %10s %10s  (what the reader counts a save writes, per unit of the kind)\n", "kind", "bytes",
                "elements", "attributes");
    for (const PerUnit& row : table)
        std::printf("%-24s %12.1f %10.3f %10.3f\n", row.kind, row.bytes, row.elements, row.attributes);

    ASSERT_NE(heaviest, nullptr);
    std::printf("the heaviest at the limit: %s\n", heaviest->name);
    std::string why;
    const std::optional<designKinds::Sized> atLimit = designKinds::sizeTo(*heaviest, DesignFile::kMaxDesignUnits, &why);
    ASSERT_TRUE(atLimit) << why;
    EXPECT_GT(atLimit->units, DesignFile::kMaxDesignUnits - DesignFile::kMaxDesignUnits / 100);
    const Saved saved = openAndSave(heaviest->write(atLimit->count, false));
    EXPECT_GE(saved.read.bytes, saved.written.bytes);
    newDesign();
    EXPECT_TRUE(doc()->load(path("saved.homx")));
    EXPECT_EQ(doc()->weight().limitPassed(), DesignLimit::None);
}
