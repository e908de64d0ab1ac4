/*
 * Formats printf-style lines and passes each to the calling thread's summary or straight to
 * standard error and the log file. The silence flag is tested first, then the summary; a mutex
 * guards the writing itself. Flag and summary pointer are thread-local, so one thread's silence or
 * gathering leaves other threads' lines alone.
 */
#include "foundation/Log.h"

#include "foundation/Files.h"

#include <QFile>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

thread_local LogSummary* t_gathering = nullptr;
thread_local bool t_silent = false;

// The line as the log keeps it, on standard error and in the log file. A design is read on a
// worker thread: lines of two threads must neither interleave nor both make way for a new file.
void writeLine(const char* message)
{
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    std::fputs(message, stderr);
    std::fputs("\n", stderr);

    const QString path = appFilePath("/appState/log.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The 2 counts the "\r\n" written below: a 10-character message needs 12 bytes.
    const qint64 length = static_cast<qint64>(std::strlen(message)) + 2;
    if (file.size() > 0 && file.size() + length > kMaxLogFileBytes) {
        file.close();
        const QString old = appFilePath("/appState/log.old.txt");
        // QFile::rename refuses an existing target, so the old file must go first.
        QFile::remove(old);
        if (!QFile::rename(path, old) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file.write(message);
    file.write("\r\n");
}

} // namespace

LogSilence::LogSilence() : m_was(t_silent)
{
    t_silent = true;
}

LogSilence::~LogSilence()
{
    // Puts back the earlier state, not false, so an inner silence that ends leaves an outer one in
    // force.
    t_silent = m_was;
}

void writeLog(const char* format, ...)
{
    if (t_silent)
        return;
    va_list args;
    va_start(args, format);
    // gather leaves args unread when it returns false, so they can still be formatted here.
    if (!LogSummary::gather(format, args)) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        writeLine(message);
    }
    va_end(args);
}

const char* getAppVersion()
{
    return HOMEDESIGN_VERSION;
}

LogSummary::LogSummary(const char* what) : m_what(what)
{
    if (!t_gathering) {
        t_gathering = this;
        m_gathering = true;
    }
}

LogSummary::~LogSummary()
{
    if (!m_gathering)
        return;
    // Cleared before the loop: otherwise the closing writeLog would be gathered into m_kinds while
    // it is being walked.
    t_gathering = nullptr;
    for (const Kind& kind : m_kinds) {
        for (const std::string& example : kind.examples)
            writeLine(example.c_str());
        // With 1000 lines of a kind, 3 examples are kept and the closing line follows; with 3 the
        // numbers are equal and it is left out.
        if (kind.count > kind.examples.size())
            writeLog("%s: %zu lines of the kind \"%s\" in all, the first %zu above", m_what, kind.count, kind.format,
                     kind.examples.size());
    }
}

bool LogSummary::gather(const char* format, va_list args)
{
    LogSummary* summary = t_gathering;
    if (!summary)
        return false;
    // Kinds are the program's format literals: a few per piece of work.
    Kind* kind = nullptr;
    for (Kind& known : summary->m_kinds) {
        // The address is the quick test; strcmp joins equal texts stored at different addresses.
        if (known.format == format || std::strcmp(known.format, format) == 0) {
            kind = &known;
            break;
        }
    }
    if (!kind) {
        summary->m_kinds.push_back({format, 0, {}});
        kind = &summary->m_kinds.back();
    }
    ++kind->count;
    if (kind->examples.size() < kExamples) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        kind->examples.emplace_back(message);
    }
    return true;
}
