#include "document/DocumentTestSupport.h"
#include "document/environment/HomeEnv.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> attributeNames(const rapidxml::xml_node<>* element)
{
    std::vector<std::string> names;
    for (auto* a = element->first_attribute(); a; a = a->next_attribute())
        names.emplace_back(a->name());
    return names;
}

TEST(HomeEnv, NewEnvironmentHasTheDefaultLight)
{
    auto* env = new HomeEnv;
    EXPECT_EQ(env->directLightColor(), QColor(229, 229, 204, 255));
    EXPECT_EQ(env->envLightColor(), QColor(60, 60, 60, 255));
    EXPECT_FLOAT_EQ(env->directLightBrightness(), 1.0f);
    EXPECT_NEAR(env->directLightDir().x, 0.3906f, 1e-4f);
    EXPECT_NEAR(env->directLightDir().y, 0.6509f, 1e-4f);
    EXPECT_NEAR(env->directLightDir().z, -0.6509f, 1e-4f);

    rapidxml::xml_document<> doc;
    const std::vector<std::string> expected{"saveId", "zOffset", "layerId", "directLightColor",
                                            "directLightDir", "envLightColor", "directLightBrightness"};
    rapidxml::xml_node<>* element = env->saveXml(doc);
    EXPECT_STREQ(element->name(), "HomeEnv");
    EXPECT_EQ(attributeNames(element), expected);
    env->destroy();
}

// Listeners of fieldChanged must cope with a null field: the environment's load announces
// "everything may have changed" that way, after every field has been read.
TEST(HomeEnv, LoadAnnouncesOneChangeWithoutAField)
{
    auto* env = new HomeEnv;
    FieldChangeRecorder recorder;
    float brightnessSeen = 0;
    env->fieldChanged.connect(&recorder, &FieldChangeRecorder::onChanged);
    env->fieldChanged.connect([&](EntityBase::Field*, EntityBase* object) {
        brightnessSeen = static_cast<HomeEnv*>(object)->directLightBrightness();
    });
    int geometryChanges = 0;
    env->geometryChanged.connect([&](HomeEntityBase*) { ++geometryChanges; });

    std::string text = "<HomeEnv directLightBrightness=\"0.5\" envLightColor=\"1,2,3,1.000000\"/>";
    rapidxml::xml_document<> source;
    env->loadXml(parseElement(source, text));

    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.nullCount, 1);
    EXPECT_FLOAT_EQ(brightnessSeen, 0.5f);
    EXPECT_EQ(env->envLightColor(), QColor(1, 2, 3));
    EXPECT_EQ(geometryChanges, 0);
    env->destroy();
}

} // namespace
