#pragma once

#include <cstddef>

// Number text that never depends on the process locale (a Qt application on Linux adopts the
// user's, where printf and scanf would use a decimal comma): "." is always the decimal point.

// Room for any number these functions write, with its terminating zero.
constexpr std::size_t kNumberTextCapacity = 384;

// The fixed twelve-decimal form of value ("0.119999997318", "-2.000000000000"); returns the
// length written into out, which is zero-terminated.
std::size_t formatFixed12(double value, char* out);
// Fixed form with six decimals, as "%f" writes it.
std::size_t formatFixed6(double value, char* out);
// Shortest text that reads back as the same float.
std::size_t formatShortest(float value, char* out);
std::size_t formatInt(long long value, char* out);

// Whole-text parsers: surrounding blanks are allowed, anything else that is not part of the
// number, a number out of the type's range, or one that is not finite ("nan", "inf",
// "infinity"), gives 0.
int parseInt(const char* text, std::size_t size);
unsigned parseUInt(const char* text, std::size_t size);
double parseDouble(const char* text, std::size_t size);
float parseFloat(const char* text, std::size_t size);
// The same, telling whether the text held a number; value is left alone when not.
bool parseFloat(const char* text, std::size_t size, float& value);
bool parseDouble(const char* text, std::size_t size, double& value);
// Whether the text names a number that is not finite, which the parsers above refuse.
bool isNonFiniteNumberText(const char* text, std::size_t size);
