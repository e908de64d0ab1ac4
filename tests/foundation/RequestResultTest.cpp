/*
 * Feeds reply bodies to RequestResult and checks the record that comes back. Attributes of the
 * first element give the success flag, the notice and the error message, while a body that cannot
 * be used gives a failed record with a message instead of null. Each record belongs to the caller,
 * who ends it with destroy().
 */
#include "foundation/RequestResult.h"

#include <gtest/gtest.h>

TEST(RequestResultTest, TheFirstElementOfAnyNameGivesTheRecord)
{
    // The child carries a contrary isSuccess="0", which must not override the value of the outer
    // element.
    RequestResult* result = RequestResult::fromReply(
        QByteArray("<r isSuccess=\"true\" notice=\"上传成功\" errorMessage=\"\"><child isSuccess=\"0\"/></r>"));
    EXPECT_TRUE(result->isSuccess);
    EXPECT_EQ(result->notice, QStringLiteral("上传成功"));
    EXPECT_TRUE(result->errorMessage.isEmpty());
    result->destroy();
}

TEST(RequestResultTest, OnlyOneAndTrueCountAsSuccess)
{
    struct Case {
        const char* text;
        bool success;
    } cases[] = {{"1", true}, {"true", true}, {"True", false}, {"TRUE", false}, {"yes", false}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        RequestResult* result =
            RequestResult::parse(QByteArray("<reply isSuccess=\"") + c.text + "\" errorMessage=\"no\"/>");
        EXPECT_EQ(result->isSuccess, c.success) << c.text;
        // The message is read whatever the flag says: "1" succeeds and still carries "no".
        EXPECT_EQ(result->errorMessage, QStringLiteral("no")) << c.text;
        result->destroy();
    }
}

TEST(RequestResultTest, MissingAttributesLeaveTheDefaults)
{
    RequestResult* result = RequestResult::parse("<reply other=\"1\"/>");
    EXPECT_FALSE(result->isSuccess);
    EXPECT_TRUE(result->notice.isEmpty());
    EXPECT_TRUE(result->errorMessage.isEmpty());
    result->destroy();
}

// The callers always show a record: a reply they cannot read gives a failed one that says so.
TEST(RequestResultTest, AnUnreadableReplyGivesAFailedRecordWithAMessage)
{
    // Besides empty, element-free and cut-off bodies there are HTML pages. The last one would
    // succeed by its attribute, so an html root has to be refused in either letter case.
    for (const char* body : {"", "   \r\n", "<html><body>Server Error", "plain text, no element",
                             "<?xml version=\"1.0\"?><!-- no element -->", "<r isSuccess=\"1\" notice=\"",
                             "<!DOCTYPE html><html><head><title>404</title></head><body>Not Found</body></html>",
                             "<HTML isSuccess=\"1\"></HTML>"}) {
        RequestResult* result = RequestResult::parse(body);
        // A fatal assertion, because the lines below dereference the record.
        ASSERT_NE(result, nullptr) << body;
        EXPECT_FALSE(result->isSuccess) << body;
        EXPECT_FALSE(result->errorMessage.isEmpty()) << body;
        result->destroy();
    }
}

TEST(RequestResultTest, RecordsFromTheSameBytesAreIndependent)
{
    const QByteArray body("<r isSuccess=\"1\" notice=\"ok\"/>");
    RequestResult* first = RequestResult::parse(body);
    RequestResult* second = RequestResult::parse(body);
    ASSERT_NE(first, second);
    first->notice = QStringLiteral("changed");
    EXPECT_EQ(second->notice, QStringLiteral("ok"));
    // The body was parsed twice and must be unchanged, which would show a parser that writes into
    // the caller's bytes.
    EXPECT_EQ(body, QByteArray("<r isSuccess=\"1\" notice=\"ok\"/>"));
    first->destroy();
    second->destroy();
}
