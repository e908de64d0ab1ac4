// The number text parsers: whatever they accept is a finite number of their type, and the
// shortest text of a float reads back as that float.
#include "foundation/NumberText.h"

#include <cstdint>
#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    parseInt(text, size);
    parseUInt(text, size);
    double d = 0;
    if (parseDouble(text, size, d) && !std::isfinite(d))
        std::abort();
    if (!std::isfinite(parseDouble(text, size)))
        std::abort();
    float f = 0;
    if (parseFloat(text, size, f)) {
        if (!std::isfinite(f))
            std::abort();
        char out[kNumberTextCapacity];
        float back = 0;
        if (!parseFloat(out, formatShortest(f, out), back) || back != f)
            std::abort();
    }
    if (isNonFiniteNumberText(text, size) && parseDouble(text, size, d))
        std::abort();
    return 0;
}
