/*
 * Compares the program's own version number with the one the web service replies and, when they
 * differ and the user agrees, runs the launcher. checkForUpdate reads the local number and gives
 * it to a VersionReply, whose call operator handles the reply. A missing file, a bad number, a
 * failed request or a refusal lets start-up go on.
 */
#include "app/UpdateCheck.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"
#include "platform/Launcher.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "web/WebReplies.h"
#include "widgets/PlainText.h"

QString localVersion(const QByteArray& versionFile)
{
    XmlDocument document;
    // One empty result covers XML that does not parse, a missing root and a missing attribute.
    if (!parseXmlBytes(versionFile, document, "/fversion.dat") || !document.root())
        return {};
    const rapidxml::xml_attribute<>* total = document.root()->first_attribute("TotalVersion");
    // The length is passed along because rapidxml values need not end in a zero byte.
    return total ? QString::fromUtf8(total->value(), static_cast<int>(total->value_size())) : QString();
}

void VersionReply::operator()(const QByteArray& body, bool isError)
{
    if (isError) {
        writeLog("update check: the version request failed; start-up goes on");
        return;
    }
    qlonglong remote = 0;
    if (!readVersionNumber(QString::fromUtf8(body), remote)) {
        writeLog("update check: the version reply is no number (%d bytes)", int(body.size()));
        return;
    }
    // Not only a higher number counts: with 120 here, a reply of 119 asks the user just as 121
    // does.
    if (remote == m_local)
        return;
    const auto answer = askPlain(nullptr, QMessageBox::Question, QStringLiteral("检查新版本"),
                                 QStringLiteral("程序有新版本，是否要下载更新？"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    switch (runLauncherUpdate()) {
    case LauncherUpdate::UnderWay:
        // checkForUpdate then returns false, and runShell ends with 0 before the engine and the
        // login window are made.
        m_goOn = false;
        return;
    case LauncherUpdate::NothingUpdated:
        writeLog("update check: the launcher updated nothing; start-up goes on");
        return;
    case LauncherUpdate::Failed:
        writeLog("update check: the launcher failed; start-up goes on");
        showPlainMessage(nullptr, QMessageBox::Warning, QStringLiteral("检查新版本"), QStringLiteral("更新程序未能开始更新，本次不更新。"));
        return;
    }
}

bool checkForUpdate()
{
    const QByteArray versionFile = readFileBytes(appFilePath("/fversion.dat"));
    if (versionFile.isEmpty())
        return true;
    qlonglong local = 0;
    if (!readVersionNumber(localVersion(versionFile), local)) {
        // A broken version file is treated like none: nothing to compare with.
        writeLog("update check: \"/fversion.dat\" holds no TotalVersion number");
        return true;
    }
    // A local that the callback holds by reference and that is read after webGet returns, so the
    // callback has to run within that call.
    VersionReply reply(local);
    // No window exists yet: a slow check shows the busy box, whose cancel lets start-up go on.
    if (!webGet(nullptr, WebEndpoint::Version,
                [&reply](const QByteArray& body, bool isError) { reply(body, isError); }))
        writeLog("update check: cancelled; start-up goes on");
    return reply.goOn();
}
