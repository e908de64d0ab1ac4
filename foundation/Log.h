#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

// Formats a printf-style message (cut to 511 characters), echoes it to standard error and
// appends it with "\r\n" to "/appState/log.txt" below the program directory. A log file
// that cannot be opened (no "appState" folder yet) loses the message without a word. A log
// file that would pass kMaxLogFileBytes becomes "/appState/log.old.txt", replacing the one
// before, and the message starts a new "log.txt".
void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr long long kMaxLogFileBytes = 4 * 1024 * 1024;

// While one lives, the log lines this thread writes go nowhere: for objects made only to see
// what they are (what a save writes of a new one), whose complaints concern no design.
class LogSilence {
public:
    LogSilence();
    ~LogSilence();
    LogSilence(const LogSilence&) = delete;
    LogSilence& operator=(const LogSilence&) = delete;

private:
    bool m_was;
};

// The program's version text, "major.minor.build.revision", valid for the whole run.
const char* getAppVersion();

// Gathers the log lines this thread writes while it lives, for work that may meet the same
// fault a million times (a design whose elements are all unknown): of each kind of line (its
// format) the first kExamples are written when the summary ends, followed by one line saying
// how many there were in all. A kind met no more often than that is written as it would be
// without a summary. Within a summary, the other summaries this thread makes gather nothing.
class LogSummary {
public:
    static constexpr std::size_t kExamples = 3;

    // `what` names the work in the closing lines ("design load"); it must outlive the summary.
    explicit LogSummary(const char* what);
    ~LogSummary();
    LogSummary(const LogSummary&) = delete;
    LogSummary& operator=(const LogSummary&) = delete;

private:
    friend void writeLog(const char* format, ...);
    // Whether a summary of this thread took the line: it counts it, and formats and keeps it
    // while its kind has fewer than kExamples. The arguments are used only when it took it.
    static bool gather(const char* format, va_list args);

    struct Kind {
        const char* format;
        std::size_t count;
        std::vector<std::string> examples;
    };

    const char* m_what;
    bool m_gathering = false;
    std::vector<Kind> m_kinds;
};
