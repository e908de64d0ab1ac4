// The design loader on arbitrary "main.xml" text, saved again after loading.
#include "document/home/HomeDocument.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = writeScratchDesign(data, size);
    newDesign();
    if (HomeDocument::current()->load(path))
        HomeDocument::current()->save(path);
    newDesign();
    return 0;
}
