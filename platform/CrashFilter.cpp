/*
 * Turns a fault signal or a call of std::terminate into a report file, then lets the process die
 * by the signal. installCrashFilter prepares paths, version and clock offset in g_paths ahead of
 * time and registers the two entries, crashFilter and onTerminate. Both lead to handleCrash, which
 * writes the report and starts the helper programs, and then to endBySignal. g_handling is shared
 * by both entries, so a second failure does not start a second report.
 */
#include "platform/CrashFilter.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "platform/Launcher.h"

#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <typeinfo>
#include <unistd.h>

// Everything below the install function runs inside a signal handler: no allocation, no
// locks, no stdio; only fixed buffers and system calls that are async-signal-safe.
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathSize = 4096;
constexpr int kMaxFrames = 64;

struct CrashPaths {
    char version[64];
    char launcher[kPathSize];
    char crashBox[kPathSize];
    char engineLog[kPathSize];
    long utcOffsetSeconds;
};

// Filled once by installCrashFilter before the handlers are registered; the crash path only reads
// it.
CrashPaths g_paths;
// Stays empty for a plain fault signal; only onTerminate fills it, and writeReport then adds a
// reason line.
char g_reason[512];
volatile sig_atomic_t g_handling = 0;
// After a stack overflow the normal stack has no room for the handler's frames, so the handler
// runs on this one.
alignas(16) char g_alternateStack[256 * 1024];

void copyText(char* target, std::size_t size, const char* text)
{
    // strncpy leaves no terminator when the text fills the buffer, so the last byte is set by
    // hand.
    std::strncpy(target, text, size - 1);
    target[size - 1] = '\0';
}

// A small line builder over a fixed buffer.
class Text {
public:
    Text(char* buffer, std::size_t size) : m_buffer(buffer), m_size(size) { m_buffer[0] = '\0'; }

    Text& add(const char* text)
    {
        // Text that does not fit is cut off; one byte is kept back so that the terminator always
        // has room.
        while (*text && m_length + 1 < m_size)
            m_buffer[m_length++] = *text++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    Text& number(unsigned long value, int width = 1, unsigned base = 10)
    {
        char digits[24];
        int count = 0;
        // Digits come out lowest first and are reversed below. The loop runs at least once, so
        // zero gives "0"; width pads with zeros, so 7 with width 2 gives "07".
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && count < 24);
        while (count < width && count < 24)
            digits[count++] = '0';
        char reversed[25];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        return add(reversed);
    }
    const char* c_str() const { return m_buffer; }

private:
    char* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

void writeAll(int fd, const char* text, std::size_t length)
{
    // write may take only part of the data, so the rest is sent again. An error drops what is
    // left.
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Civil date of a day count since 1970-01-01 (H. Hinnant's algorithm); localtime_r may
// take locks and read files, so the local offset was taken at install time.
void civilFromDays(long days, int& year, unsigned& month, unsigned& day)
{
    // Shifts day 0 to 1 March of year 0, so that the leap day falls at the end of a counted year.
    // Day 0 of 1970 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of the year,
    // month index 10, which gives 1 January 1970.
    days += 719468;
    // Division truncates towards zero, so negative days are lowered first to make the era round
    // down.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // The index counts from March as 0; 10 and 11 are January and February, which belong to the
    // next civil year, hence the extra year below.
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

void reportName(char* buffer, std::size_t size)
{
    const long local = static_cast<long>(time(nullptr)) + g_paths.utcOffsetSeconds;
    long days = local / 86400;
    long seconds = local % 86400;
    // Before 1970 the remainder is negative: -1 second becomes 86399 of the day before.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    Text name(buffer, size);
    name.add("VELL_").number(static_cast<unsigned long>(year), 4).number(month, 2).number(day, 2);
    name.add("-").number(static_cast<unsigned long>(seconds / 3600), 2);
    name.number(static_cast<unsigned long>(seconds / 60 % 60), 2).number(static_cast<unsigned long>(seconds % 60), 2);
    name.add("_").add(g_paths.version).add(".dmp");
}

void copyProcessMaps(int fd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[4096];
    ssize_t count;
    while ((count = read(maps, chunk, sizeof chunk)) > 0)
        writeAll(fd, chunk, static_cast<std::size_t>(count));
    close(maps);
}

void writeReport(int fd, int signal, const void* address)
{
    char line[640];
    Text header(line, sizeof line);
    header.add("Domivo crash report\nversion: ").add(g_paths.version).add("\nsignal: ");
    header.number(static_cast<unsigned long>(signal)).add(" (").add(signalName(signal)).add(")\n");
    header.add("address: 0x").number(reinterpret_cast<unsigned long>(address), 1, 16).add("\n");
    // Each part goes to the file at once, so a fault during the backtrace still leaves the header
    // and reason on disk.
    writeText(fd, line);
    if (g_reason[0]) {
        writeText(fd, "reason: ");
        writeText(fd, g_reason);
        writeText(fd, "\n");
    }
    writeText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int frameCount = backtrace(frames, kMaxFrames);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result.
    backtrace_symbols_fd(frames, frameCount, fd);
    writeText(fd, "\nmaps:\n");
    // The load addresses in the maps let the raw backtrace addresses be matched to modules.
    copyProcessMaps(fd);
}

// Starts the program with up to two arguments and does not wait for it.
void spawn(const char* program, const char* first, const char* second)
{
    // _Fork runs no fork handlers, so a crash inside malloc cannot deadlock here.
    const pid_t child = _Fork();
    if (child != 0)
        return;
    // The first null ends the list, so a program started with null arguments gets only its own
    // name.
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(first),
                          const_cast<char*>(second), nullptr};
    execv(program, argv);
    // Reached only when execv fails. The child must leave here, or it would go on running the
    // crash path as a copy of the parent.
    _exit(127);
}

void handleCrash(int signal, const void* address)
{
    char name[128];
    reportName(name, sizeof name);
    // The name is relative; the launcher inherits the current directory, so the same name finds
    // the file there.
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeReport(fd, signal, address);
        close(fd);
        spawn(g_paths.launcher, "updmp", name);
        spawn(g_paths.launcher, "updmp", g_paths.engineLog);
    }
    spawn(g_paths.crashBox, nullptr, nullptr);
}

void endBySignal(int signal)
{
    // The default action must be back before raise, or the signal would enter crashFilter again.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    // A signal is blocked while its own handler runs; without this, raise would only leave it
    // pending.
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // A fallback should raise return, using the shell's exit code for death by signal, such as 134
    // for SIGABRT.
    _exit(128 + signal);
}

// Runs outside any signal handler, so it may ask the exception what it was.
[[noreturn]] void onTerminate()
{
    std::string reason = "uncaught exception";
    if (std::exception_ptr current = std::current_exception()) {
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            int status = 0;
            // The result is allocated with malloc, hence the free below; if demangling fails, the
            // raw type name is used.
            char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            reason += std::string(" of type ") + (status == 0 && readable ? readable : type->name());
            std::free(readable);
        }
        try {
            // Rethrowing is the way to reach what(). A std::runtime_error("x") gives "uncaught
            // exception of type std::runtime_error: x"; a type outside std::exception keeps only
            // its type name.
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            reason += std::string(": ") + error.what();
        } catch (...) {
        }
    } else {
        reason = "std::terminate without an exception";
    }
    copyText(g_reason, sizeof g_reason, reason.c_str());
    if (!g_handling) {
        g_handling = 1;
        handleCrash(SIGABRT, nullptr);
    }
    endBySignal(SIGABRT);
    // endBySignal does not return but is not declared so; this keeps the [[noreturn]] promise
    // visible.
    std::abort();
}

} // namespace

void crashFilter(int signal, siginfo_t* info, void*)
{
    // A fault inside the handler itself (or a second thread failing at once) ends at once.
    if (g_handling)
        endBySignal(signal);
    g_handling = 1;
    handleCrash(signal, info ? info->si_addr : nullptr);
    endBySignal(signal);
}

void installCrashFilter()
{
    copyText(g_paths.version, sizeof g_paths.version, getAppVersion());
    copyText(g_paths.launcher, kPathSize, launcherPath().toLocal8Bit().constData());
    copyText(g_paths.crashBox, kPathSize, appFilePathLocal8((std::string("/") + kCrashBoxName).c_str()).c_str());
    copyText(g_paths.engineLog, kPathSize, appFilePathLocal8("/engine/ogre.log").c_str());
    const time_t now = time(nullptr);
    tm parts {};
    localtime_r(&now, &parts);
    // Seconds east of UTC, for example 28800 at UTC+8. It stays fixed for the run, even across a
    // clock change.
    g_paths.utcOffsetSeconds = parts.tm_gmtoff;

    // backtrace loads its unwinder on first use, which allocates: do that now.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = crashFilter;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With an empty mask, a different fault inside the handler is still delivered and meets the
    // g_handling check.
    sigemptyset(&action.sa_mask);
    for (const int signal : kFaultSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(onTerminate);
}
