#pragma once

#include <csignal>

// The last stop of a run that fails: a fault signal (SEGV, BUS, FPE, ILL, ABRT) or an
// exception that nothing caught. It writes a text crash report
// "VELL_YYYYMMDD-HHMMSS_<version>.dmp" into the current directory (signal, address,
// backtrace, /proc/self/maps), hands the report and the engine log to the launcher beside
// the program ("updmp <file>") for upload, starts the crash box that tells the user, and
// lets the process end by the signal. A report that cannot be created starts no launcher;
// the box starts in every case.
//
// Install it once the program directory is fixed: every path it needs is worked out here,
// because the handler itself may only make async-signal-safe calls.
void installCrashFilter();

// The signal handler.
void crashFilter(int signal, siginfo_t* info, void* context);

// The program that tells the user about the crash, beside the program.
constexpr const char* kCrashBoxName = "DomivoCrashBox";
