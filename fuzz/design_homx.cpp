// The design loader on arbitrary ".homx" bytes: archive, main.xml and embedded files.
#include "document/home/HomeDocument.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = writeScratchFile(data, size, "homx");
    newDesign();
    HomeDocument::current()->load(path);
    newDesign();
    return 0;
}
