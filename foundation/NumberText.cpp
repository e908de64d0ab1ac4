#include "foundation/NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::size_t finish(std::to_chars_result result, char* out)
{
    *result.ptr = '\0';
    return static_cast<std::size_t>(result.ptr - out);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Trims blanks and one leading '+' (from_chars accepts neither).
void trim(const char*& begin, const char*& end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (end - begin > 1 && *begin == '+' && begin[1] != '-')
        ++begin;
}

template <class T> bool parseWhole(const char* text, std::size_t size, T& value)
{
    const char* begin = text;
    const char* end = text + size;
    trim(begin, end);
    if (begin == end)
        return false;
    T parsed{};
    std::from_chars_result result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

} // namespace

std::size_t formatFixed12(double value, char* out)
{
    return finish(std::to_chars(out, out + kNumberTextCapacity - 1, value, std::chars_format::fixed, 12), out);
}

std::size_t formatFixed6(double value, char* out)
{
    return finish(std::to_chars(out, out + kNumberTextCapacity - 1, value, std::chars_format::fixed, 6), out);
}

std::size_t formatShortest(float value, char* out)
{
    return finish(std::to_chars(out, out + kNumberTextCapacity - 1, value), out);
}

std::size_t formatInt(long long value, char* out)
{
    return finish(std::to_chars(out, out + kNumberTextCapacity - 1, value), out);
}

int parseInt(const char* text, std::size_t size)
{
    int value = 0;
    return parseWhole(text, size, value) ? value : 0;
}

unsigned parseUInt(const char* text, std::size_t size)
{
    unsigned value = 0;
    return parseWhole(text, size, value) ? value : 0;
}

double parseDouble(const char* text, std::size_t size)
{
    double value = 0;
    return parseWhole(text, size, value) ? value : 0;
}

bool parseFloat(const char* text, std::size_t size, float& value)
{
    // Read as a double, then narrowed: the nearest float to the decimal text.
    double wide = 0;
    if (!parseWhole(text, size, wide) || (std::isfinite(wide) && std::fabs(wide) > FLT_MAX))
        return false;
    value = static_cast<float>(wide);
    return true;
}

float parseFloat(const char* text, std::size_t size)
{
    float value = 0;
    return parseFloat(text, size, value) ? value : 0.0f;
}
