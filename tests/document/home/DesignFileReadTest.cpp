// A design read on its worker thread is handed back on the GUI thread, refused for what made
// the read fail.
#include "document/ZipTestSupport.h"
#include "support/ChildProcess.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignFileRead.h"
#include "foundation/Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the file as the program opens one and gives the refusal of the file handed back: -1
// when none came within the deadline, -2 when it came null.
int refusalOfRead(const QString& path)
{
    int refusal = -1;
    DesignFileRead read(path, [&refusal](std::unique_ptr<DesignFile> file) {
        refusal = file ? int(file->refusal()) : -2;
    });
    QElapsedTimer waited;
    waited.start();
    while (refusal == -1 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return refusal;
}

} // namespace

// Memory that runs out on the worker is told as what it is, not as a damaged file.
TEST(DesignFileRead, AReadThatRunsOutOfMemoryIsRefusedAsSuch)
{
    if (!addressSpaceLimitUsable())
        GTEST_SKIP() << "the address-space limit cannot be used under AddressSanitizer";
    // Sixty megabytes of text, which the read unpacks before it weighs any of it: pillars
    // with long names, few enough to open.
    const QByteArray pillar = "<HomePillar position=\"1,1\" name=\"" + QByteArray(2000, 'n') + "\"/>";
    const QByteArray text = "<HomeDocument><entities>" + pillar.repeated(60 * 1024 * 1024 / pillar.size())
                            + "</entities></HomeDocument>";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.homx"));
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path));

    const ChildOutcome roomy = runInChild({}, [&] { return refusalOfRead(path); });
    ASSERT_TRUE(roomy.finished);
    EXPECT_EQ(roomy.result, int(DesignFile::Refusal::None));

    const ChildOutcome cramped = runInChild({}, [&] { return refusalOfRead(path); }, 40L * 1024 * 1024);
    ASSERT_TRUE(cramped.finished);
    EXPECT_EQ(cramped.result, int(DesignFile::Refusal::OutOfMemory));
}
