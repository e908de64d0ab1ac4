#include "foundation/NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <type_traits>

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
    // from_chars reads "nan", "inf" and "infinity"; no stored number may be one of them.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(parsed))
            return false;
    }
    value = parsed;
    return true;
}

// The form every saved number has, "-123.456000000000": when the text is exactly an
// optional minus, digits and optionally a point and more digits, with at most 15 digits in
// all, it is read here as the integer of its digits divided by a power of ten. Both are
// exact doubles, so the one division rounds exactly as a full decimal reader does. Any
// other text is left to the full reader (false).
bool parsePlainDecimal(const char* text, std::size_t size, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::ptrdiff_t kMaxDigits = 15;
    const char* p = text;
    const char* const end = text + size;
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    std::uint64_t digits = 0;
    const char* const whole = p;
    for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    const std::ptrdiff_t wholeDigits = p - whole;
    std::ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        if (fraction == end)
            return false;
        // Trailing zeros of the fraction change nothing; saved numbers have many.
        const char* last = end;
        while (last > fraction && last[-1] == '0')
            --last;
        for (; p < last && static_cast<unsigned>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        decimals = p - fraction;
        if (p == last)
            p = end;
    }
    if (p != end || wholeDigits == 0 || wholeDigits + decimals > kMaxDigits)
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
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

bool parseDouble(const char* text, std::size_t size, double& value)
{
    return parsePlainDecimal(text, size, value) || parseWhole(text, size, value);
}

double parseDouble(const char* text, std::size_t size)
{
    double value = 0;
    return parseDouble(text, size, value) ? value : 0;
}

bool isNonFiniteNumberText(const char* text, std::size_t size)
{
    const char* begin = text;
    const char* end = text + size;
    trim(begin, end);
    if (end - begin > 1 && *begin == '-')
        ++begin;
    double value = 0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && !std::isfinite(value);
}

bool parseFloat(const char* text, std::size_t size, float& value)
{
    // Read as a double, then narrowed: the nearest float to the decimal text.
    double wide = 0;
    if (!parseDouble(text, size, wide) || std::fabs(wide) > FLT_MAX)
        return false;
    value = static_cast<float>(wide);
    return true;
}

float parseFloat(const char* text, std::size_t size)
{
    float value = 0;
    return parseFloat(text, size, value) ? value : 0.0f;
}
