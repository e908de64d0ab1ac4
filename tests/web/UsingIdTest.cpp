#include "foundation/TempAppDir.h"
#include "web/UsingId.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(GetUsingId, MissingOrEmptyFileGetsANewBracedUuidThatIsReused)
{
    for (const bool emptyFile : {false, true}) {
        TempAppDir app;
        if (emptyFile)
            writeFileBytes(QByteArray(), app.path("/appState/usingid.txt"));
        const QString id = getUsingId();
        EXPECT_EQ(id.size(), 38);
        EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
                        .match(id).hasMatch()) << id.toStdString();
        EXPECT_EQ(readFileBytes(app.path("/appState/usingid.txt")), id.toUtf8()) << "stored without a line end";
        EXPECT_EQ(getUsingId(), id);
    }
}

TEST(GetUsingId, StoredTextIsReturnedAsItIs)
{
    TempAppDir app;
    writeFileBytes("{custom id}\r\n", app.path("/appState/usingid.txt"));
    EXPECT_EQ(getUsingId(), QStringLiteral("{custom id}\r\n"));
}
