// A program that fails on purpose under the crash filter: "crash_probe <program dir> segv"
// makes a segmentation fault, "... throw" lets an exception escape main.
#include "foundation/Files.h"
#include "platform/CrashFilter.h"

#include <cstring>
#include <stdexcept>
#include <sys/mman.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    setAppDir(QString::fromLocal8Bit(argv[1]));
    installCrashFilter();
    if (std::strcmp(argv[2], "segv") == 0) {
        // A page that may not be touched: a real fault, which no sanitizer reports first.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    }
    if (std::strcmp(argv[2], "throw") == 0)
        throw std::runtime_error("probe failure");
    return 0;
}
