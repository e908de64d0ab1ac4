#include "foundation/Log.h"

#include "foundation/Files.h"

#include <QFile>
#include <cstdarg>
#include <cstdio>

void writeLog(const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    std::fputs(message, stderr);
    std::fputs("\n", stderr);

    // Fixed at the first message so that the log stays in one place for the whole run.
    static const QString logPath = appFilePath("/appState/log.txt");
    QFile file(logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(message);
    file.write("\r\n");
}

const char* getAppVersion()
{
    return HOMEDESIGN_VERSION;
}
