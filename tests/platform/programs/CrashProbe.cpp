// A program that fails on purpose under the crash filter: "crash_probe <program dir> segv"
// makes a segmentation fault, "... throw" lets an exception escape main.
#include "foundation/Files.h"
#include "platform/CrashFilter.h"

#include <cstring>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    setAppDir(QString::fromLocal8Bit(argv[1]));
    installCrashFilter();
    if (std::strcmp(argv[2], "segv") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (std::strcmp(argv[2], "throw") == 0)
        throw std::runtime_error("probe failure");
    return 0;
}
