#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/materials/RenderMaterial.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// The size in plan metres that a label of this font size should measure: the font
// system's own layout at 70 pixels per metre (the default family is replaced by whatever
// CJK font the system has).
Vector2 expectedTextSize(const QString& text, float fontSize)
{
    QFont font(HomeText::defaultFontFamily());
    font.setPixelSize(static_cast<int>(fontSize * 70));
    const QSize size = QFontMetrics(font).size(Qt::AlignLeft | Qt::AlignTop, text);
    return Vector2(static_cast<float>(size.width() / 70.0), static_cast<float>(size.height() / 70.0));
}

template <class I> I* as(EntityBase* entity, int id)
{
    return static_cast<I*>(entity->queryInterface(id));
}

} // namespace

using HomePillarTextTest = DocumentFixture;

TEST_F(HomePillarTextTest, ANewPillarIsAFortyCentimetreSquareAtTheOriginThatNeverTurns)
{
    auto* pillar = new HomePillar;
    const Box2d box = pillar->bounds().boundingBox();
    EXPECT_EQ(box.min, Vector2(-0.2f, -0.2f));
    EXPECT_EQ(box.max, Vector2(0.2f, 0.2f));
    EXPECT_EQ(pillar->queryInterface(RotatableEntityId), nullptr);
    EXPECT_EQ(as<IResizableEntity>(pillar, ResizableEntityId), as<IResizableEntity>(pillar, MovableEntityId));
    EXPECT_EQ(as<IResizableEntity>(pillar, ResizableEntityId)->widthAxis(), Vector2(1, 0));
    EXPECT_EQ(pillar->getMaterial()->orginalName(), QStringLiteral("pillar_face"));
    EXPECT_EQ(pillar->layerId(), 0);

    int geometry = 0;
    pillar->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });
    pillar->setSize(Vector2(-1, 0)); // stored as given
    pillar->setPosition(Vector2(1, 1));
    EXPECT_EQ(pillar->size(), Vector2(-1, 0));
    EXPECT_EQ(geometry, 2);
    pillar->destroy();
}

TEST_F(HomePillarTextTest, APillarCopyIsEqualWithASeparateMaterial)
{
    auto* pillar = new HomePillar;
    pillar->setPosition(Vector2(2, 3));
    pillar->setSize(Vector2(0.5f, 0.6f));
    pillar->setScalarField("shape", 1);
    pillar->setLayerId(101);
    pillar->getMaterial()->setUvScale(2, 2);
    doc()->addEntity(pillar);

    auto* copy = static_cast<HomePillar*>(as<IClonableEntity>(pillar, ClonableEntityId)->clone());

    EXPECT_EQ(doc()->entities().back(), copy);
    rapidxml::xml_document<> document;
    EXPECT_EQ(printElement(copy->saveXml(document)), printElement(pillar->saveXml(document)));
    EXPECT_NE(copy->getMaterial(), pillar->getMaterial());
    copy->getMaterial()->setUvScale(4, 4);
    EXPECT_EQ(pillar->getMaterial()->uvScale(), Vector2(2, 2));
}

TEST_F(HomePillarTextTest, APillarSavesAndLoadsItsOneMaterial)
{
    std::string text = "<HomePillar position=\"1,2\" size=\"0.3,0.5\" shape=\"2\"><materials>"
                       "<RenderMaterial orginalName=\"pillar_face\" roughness=\"0.5\"/>"
                       "<RenderMaterial roughness=\"0.9\"/></materials></HomePillar>";
    rapidxml::xml_document<> document;
    auto* pillar = new HomePillar;
    pillar->loadXml(parseElement(document, text));
    EXPECT_EQ(pillar->position(), Vector2(1, 2));
    EXPECT_EQ(pillar->shape(), 2);
    EXPECT_FLOAT_EQ(pillar->getMaterial()->roughness(), 0.5f);
    rapidxml::xml_document<> out;
    rapidxml::xml_node<>* saved = pillar->saveXml(out);
    ASSERT_NE(saved->first_node("materials"), nullptr);
    EXPECT_EQ(saved->first_node("materials")->first_node()->next_sibling(), nullptr);
    pillar->destroy();
}

TEST_F(HomePillarTextTest, ANewTextHasNoSizeAndCannotBeHit)
{
    auto* text = new HomeText;
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(text->textSize(), Vector2(0, 0));
    EXPECT_EQ(text->hitTest(Vector2(0, 0)), nullptr);
    EXPECT_EQ(text->fontFamily(), QStringLiteral("宋体"));
    EXPECT_EQ(text->layerId(), 100);
    text->destroy();
}

TEST_F(HomePillarTextTest, TextIsMeasuredWithTheFontMetricsAtSeventyPixelsPerMetre)
{
    struct Case {
        const char* text;
        float fontSize;
    } cases[] = {{"AB", 1.0f},          {"文本，文本，文本", 0.5f}, {"first line\nsecond", 1.0f},
                 {"a\tb\rc", 0.3f},     {"x\u2028y\n\nz", 0.1f},  {" trailing ", 2.0f},
                 {"مرحبا abc", 1.0f}, {"&amp;", 0.5f}};
    for (const Case& c : cases) {
        auto* text = new HomeText;
        text->setScalarField("fontSize", c.fontSize, true);
        text->setText(QString::fromUtf8(c.text));
        const Vector2 expected = expectedTextSize(QString::fromUtf8(c.text), c.fontSize);
        EXPECT_FLOAT_EQ(text->textSize().x, expected.x) << c.text;
        EXPECT_FLOAT_EQ(text->textSize().y, expected.y) << c.text;
        EXPECT_GT(text->textSize().x, 0) << c.text;
        text->destroy();
    }

    // Two lines measure as high as two lines.
    auto* one = new HomeText;
    one->setText(QStringLiteral("line"));
    auto* two = new HomeText;
    two->setText(QStringLiteral("line\nline"));
    QFont font(HomeText::defaultFontFamily());
    font.setPixelSize(70);
    const float lineSpacing = static_cast<float>(QFontMetrics(font).lineSpacing() / 70.0);
    EXPECT_NEAR(two->textSize().y - one->textSize().y, lineSpacing, 1e-5f);
    one->destroy();
    two->destroy();
}

TEST_F(HomePillarTextTest, SetTextMeasuresThenAnnouncesTheTextThenTheGeometry)
{
    auto* text = new HomeText;
    std::vector<std::string> order;
    text->textChanged.connect([&] { order.push_back(text->textSize().x > 0 ? "text, measured" : "text, unmeasured"); });
    text->geometryChanged.connect([&](HomeEntityBase*) { order.push_back("geometry"); });
    text->setText(QStringLiteral("AB"));
    EXPECT_EQ(order, (std::vector<std::string>{"text, measured", "geometry"}));
    text->destroy();
}

TEST_F(HomePillarTextTest, TextRotationIsNotWrappedAndBoundsTurnAboutTheAnchor)
{
    auto* text = new HomeText;
    text->setText(QStringLiteral("AB"));
    text->setPosition(Vector2(1, 1));
    auto* rotatable = as<IRotatableEntity>(text, RotatableEntityId);
    rotatable->setRotation(400);
    EXPECT_EQ(rotatable->rotation(), 400.0f);
    EXPECT_EQ(rotatable->rotationCenter(), Vector2(1, 1));

    rotatable->setRotation(90);
    const Vector2 size = text->textSize();
    // Turned by 90 degrees the label runs up from its anchor and extends towards -x.
    EXPECT_EQ(text->hitTest(Vector2(1 - size.y / 2, 1 + size.x / 2)), text);
    EXPECT_EQ(text->hitTest(Vector2(1 + size.y / 2, 1 + size.x / 2)), nullptr);
    EXPECT_EQ(text->queryInterface(ResizableEntityId), nullptr);
    text->destroy();
}

TEST_F(HomePillarTextTest, ALoadedOrCopiedTextIsMeasured)
{
    std::string xml = "<HomeText text=\"AB\" fontSize=\"0.5\" position=\"1,2\" rotate=\"30\"/>";
    rapidxml::xml_document<> document;
    auto* loaded = new HomeText;
    loaded->loadXml(parseElement(document, xml));
    EXPECT_EQ(loaded->textSize(), expectedTextSize(QStringLiteral("AB"), 0.5f));
    doc()->addEntity(loaded);

    auto* copy = static_cast<HomeText*>(as<IClonableEntity>(loaded, ClonableEntityId)->clone());
    EXPECT_EQ(doc()->entities().back(), copy);
    EXPECT_EQ(copy->textSize(), loaded->textSize());
    rapidxml::xml_document<> out;
    EXPECT_EQ(printElement(copy->saveXml(out)), printElement(loaded->saveXml(out)));
}
