#include "document/symbols/DxfFileCheck.h"

#include <dl_codes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One line as dxflib's reader (DL_Dxf::getStrippedLine) sees it: at most DL_DXF_MAXLINE - 1
// characters, the line end removed, and for a group code also the blanks around it (a value
// keeps them). When nothing more is read, or the line starts with a NUL byte, `line` keeps
// what it held: a file ending after a group code gives that code the last value read.
bool readDxfLine(std::FILE* file, std::vector<char>& buffer, std::string& line, bool stripBlanks)
{
    if (std::feof(file)) {
        line.clear();
        return false;
    }
    char* s = std::fgets(buffer.data(), static_cast<int>(buffer.size()), file);
    if (s && s[0] != '\0') {
        size_t n = std::strlen(s);
        auto ending = [stripBlanks](char c) {
            return c == '\n' || c == '\r' || (stripBlanks && (c == ' ' || c == '\t'));
        };
        while (n > 0 && ending(s[n - 1]))
            s[--n] = '\0';
        while (stripBlanks && (*s == ' ' || *s == '\t'))
            ++s;
        line = s;
    }
    return true;
}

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

long long positive(int count)
{
    return std::max(count, 0);
}

// The counts dxflib's reader (DL_Dxf) keeps, from its construction on, and what it allocates
// and hands over from them (DL_Dxf::processDXFGroup and its handlers).
class DxflibCounts
{
public:
    explicit DxflibCounts(DxfReadCost& cost) : m_cost(cost) {}

    void group(int code, const std::string& value)
    {
        ++m_cost.groups;
        if (code == 0 || code == 9) {
            endEntity();
            m_kind = kindOf(value);
        } else if (code < DL_DXF_MAXGROUPCODE) {
            entityData(code, value);
        }
    }

private:
    enum class Kind { Other, Polyline, LightPolyline, Spline, Leader };

    static Kind kindOf(const std::string& name)
    {
        if (name == "POLYLINE")
            return Kind::Polyline;
        if (name == "LWPOLYLINE")
            return Kind::LightPolyline;
        if (name == "SPLINE")
            return Kind::Spline;
        if (name == "LEADER")
            return Kind::Leader;
        return Kind::Other;
    }

    // A declared count is allocated (and zeroed) at once when positive, and replaces the last.
    void declare(int& count, const std::string& value)
    {
        count = toInt(value);
        m_cost.allocated += positive(count);
    }

    void entityData(int code, const std::string& value)
    {
        switch (m_kind) {
        case Kind::LightPolyline:
            if (code == 90) {
                declare(m_maxVertices, value);
                m_vertexIndex = -1;
            } else if (code == 10 && m_vertexIndex < static_cast<long long>(m_maxVertices) - 1) {
                ++m_vertexIndex;
            }
            break;
        case Kind::Spline:
            if (code == 72)
                declare(m_maxKnots, value);
            else if (code == 73)
                declare(m_maxControlPoints, value);
            else if (code == 74)
                declare(m_maxFitPoints, value);
            break;
        case Kind::Leader:
            if (code == 76)
                declare(m_maxLeaderVertices, value);
            break;
        default:
            break;
        }
    }

    void endEntity()
    {
        switch (m_kind) {
        case Kind::Polyline:
        case Kind::LightPolyline:
            // Only the vertices read are handed over; the count shrinks to them for good.
            m_maxVertices = static_cast<int>(std::min<long long>(m_maxVertices, m_vertexIndex + 1));
            if (m_kind == Kind::LightPolyline)
                m_cost.handedOver += positive(m_maxVertices);
            break;
        case Kind::Spline:
            m_cost.handedOver += positive(m_maxControlPoints) + positive(m_maxFitPoints) + positive(m_maxKnots);
            break;
        case Kind::Leader:
            m_cost.handedOver += positive(m_maxLeaderVertices);
            break;
        default:
            break;
        }
    }

    DxfReadCost& m_cost;
    Kind m_kind = Kind::Other;
    int m_maxVertices = 0;
    long long m_vertexIndex = 0;
    int m_maxKnots = 0;
    int m_maxControlPoints = 0;
    int m_maxFitPoints = 0;
    int m_maxLeaderVertices = 0;
};

} // namespace

DxfReadCost dxfReadCost(const std::string& localPath)
{
    DxfReadCost cost;
    std::FILE* file = std::fopen(localPath.c_str(), "rt");
    if (!file)
        return cost;
    if (holdsNulByte(file)) {
        std::fclose(file);
        cost.holdsNul = true;
        return cost;
    }
    std::vector<char> buffer(DL_DXF_MAXLINE);
    std::string code;
    std::string value;
    DxflibCounts counts(cost);
    // As DL_Dxf::in and readDxfGroups: a group read whole is processed, until the end of file.
    do {
        if (readDxfLine(file, buffer, code, true) && readDxfLine(file, buffer, value, false))
            counts.group(toInt(code), value);
    } while (!std::feof(file));
    std::fclose(file);
    return cost;
}

bool dxfFileIsSafeToRead(const std::string& localPath)
{
    // A file that cannot be opened costs nothing: the reader reports it itself.
    const DxfReadCost cost = dxfReadCost(localPath);
    return !cost.holdsNul && cost.allocated <= cost.groups && cost.handedOver <= cost.groups;
}
