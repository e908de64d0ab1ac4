// DomivoWebStub: the stand-in web service for normal runs and tests.
//
//   DomivoWebStub [--port N] [--host 127.0.0.1] [--data FOLDER] [--log FILE]
//                 [--scenario FILE] [--program-dir FOLDER]
//
// Port 0 lets the system choose; the first line on standard output names the address.
#include "StandIn.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define WEBSTUB_CHECKS_LEAKS 1
#endif

namespace {

// Ended by SIGTERM, as the tests end it, a sanitizer build first looks for leaks, which an end
// by the signal would skip. What the requests under way hold lies on their threads' stacks,
// where the check sees it in use. Call before any other thread starts: they keep the signal
// blocked for the one that waits for it.
void checkLeaksWhenTerminated()
{
#ifdef WEBSTUB_CHECKS_LEAKS
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
    std::thread([terminate] {
        int signal = 0;
        sigwait(&terminate, &signal);
        __lsan_do_leak_check();
        std::_Exit(0);
    }).detach();
#endif
}

int usage()
{
    std::fprintf(stderr, "usage: DomivoWebStub [--port N] [--host 127.0.0.1|::1|localhost] [--data FOLDER]"
                         " [--log FILE] [--scenario FILE] [--program-dir FOLDER]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    checkLeaksWhenTerminated();
    QCoreApplication app(argc, argv);
    // A client that goes away mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    StandIn::Options options;
    options.programFolder = QCoreApplication::applicationDirPath();
    options.dataFolder = options.programFolder + "/webstub-data";
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (i + 1 >= arguments.size())
            return usage();
        const QString value = arguments[++i];
        bool ok = true;
        if (name == "--port")
            options.port = value.toInt(&ok);
        else if (name == "--host")
            options.host = value.toStdString();
        else if (name == "--data")
            options.dataFolder = value;
        else if (name == "--log")
            options.logPath = value;
        else if (name == "--scenario")
            options.scenarioPath = value;
        else if (name == "--program-dir")
            options.programFolder = value;
        else
            return usage();
        if (!ok || options.port < 0 || options.port > 65535)
            return usage();
    }
    if (options.logPath.isEmpty())
        options.logPath = options.dataFolder + "/requests.log";

    StandIn standIn;
    if (!standIn.start(options))
        return 1;
    std::printf("listening on %s:%d\n", options.host.c_str(), standIn.port());
    std::fflush(stdout);
    standIn.run();
    return 0;
}
