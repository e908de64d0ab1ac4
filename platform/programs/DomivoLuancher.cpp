// Stands in for the maker's launcher, which updates the program and uploads crash reports.
// Without arguments it has nothing to update from, tells the user so and ends with
// kLauncherNothingUpdated, on which the waiting program goes on; "updmp <file>" files a copy
// of the report under "appState/crashreports/" beside this program instead of uploading it.
#include "platform/Launcher.h"
#include "platform/LauncherStandIn.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::puts("DomivoLuancher: no update source is configured; nothing to update.");
        std::fflush(stdout);
        QApplication app(argc, argv);
        tellNoUpdateSource();
        return kLauncherNothingUpdated;
    }
    if (std::strcmp(argv[1], "updmp") != 0 || argc != 3) {
        std::fprintf(stderr, "usage: DomivoLuancher [updmp <file>]\n");
        return 2;
    }
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = (error ? fs::current_path() : self.parent_path()) / "appState" / "crashreports";
    const fs::path source(argv[2]);
    fs::create_directories(folder, error);
    fs::copy_file(source, folder / source.filename(), fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "DomivoLuancher: cannot file %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    std::printf("DomivoLuancher: filed %s\n", (folder / source.filename()).c_str());
    return 0;
}
