// The design loader on arbitrary "main.xml" text, saved again after loading; each floor's
// outline is cut into triangles for its area, as the floor panel shows it.
#include "document/contents/HomeArea.h"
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
    if (HomeDocument::current()->load(path)) {
        for (HomeEntityBase* entity : HomeDocument::current()->entities()) {
            if (auto* area = dynamic_cast<HomeArea*>(entity))
                area->getArea();
        }
        HomeDocument::current()->save(path);
    }
    newDesign();
    return 0;
}
