#include "document/symbols/DxfFileCheck.h"

#include <dl_codes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One line as dxflib's reader sees it: at most DL_DXF_MAXLINE - 1 characters, leading blanks
// and trailing line ends and blanks removed.
bool readStrippedLine(std::FILE* file, std::vector<char>& buffer, std::string& line)
{
    if (!std::fgets(buffer.data(), static_cast<int>(buffer.size()), file))
        return false;
    char* s = buffer.data();
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r' || s[n - 1] == ' ' || s[n - 1] == '\t'))
        s[--n] = '\0';
    while (*s == ' ' || *s == '\t')
        ++s;
    line = s;
    return true;
}

// dxflib and the line reader above part ways at a NUL byte (dxflib keeps the line before,
// strlen sees an empty one), so a count could hide from this check; a text drawing never
// holds one.
bool holdsNulByte(std::FILE* file)
{
    char block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        if (std::memchr(block, '\0', n))
            return true;
    }
    std::rewind(file);
    return false;
}

int toInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

bool dxfFileIsSafeToRead(const std::string& localPath)
{
    std::FILE* file = std::fopen(localPath.c_str(), "rt");
    if (!file)
        return true; // the reader reports files it cannot open itself
    if (holdsNulByte(file)) {
        std::fclose(file);
        return false;
    }
    std::vector<char> buffer(DL_DXF_MAXLINE);
    std::string code;
    std::string value;
    std::string entity;
    long long groups = 0;
    int largestCount = 0;
    while (readStrippedLine(file, buffer, code) && readStrippedLine(file, buffer, value)) {
        ++groups;
        const int c = toInt(code);
        if (c == 0) {
            entity = value;
            continue;
        }
        const bool counted = (entity == "LWPOLYLINE" && c == 90)
                             || (entity == "SPLINE" && (c == 72 || c == 73 || c == 74))
                             || (entity == "LEADER" && c == 76);
        if (counted && toInt(value) > largestCount)
            largestCount = toInt(value);
    }
    std::fclose(file);
    // Every counted item needs at least one group of its own in the file.
    return largestCount <= groups;
}
