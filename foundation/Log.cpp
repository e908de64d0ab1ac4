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

    QFile file(appFilePath("/appState/log.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(message);
    file.write("\r\n");
}

const char* getAppVersion()
{
    return HOMEDESIGN_VERSION;
}
