#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fbx {

// Arrays are filled straight from the file or from zlib; zeroing them first would only cost.
template <typename T>
struct UninitialisedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using RealArray = std::vector<double, UninitialisedAllocator<double>>;
using IntegerArray = std::vector<std::int64_t, UninitialisedAllocator<std::int64_t>>;

// A file that cannot be read as FBX 7.x; what() says why, for the log.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One value of an element. Scalars: 'Y', 'C', 'I', 'L' in `integer`, 'F', 'D' in `number`,
// 'S', 'R' in `text`. Arrays: 'f', 'd' in `reals`; 'i', 'l', 'b', 'c' in `integers`. The ASCII
// reader gives 'L', 'D' and 'S' scalars and 'd' or 'l' arrays.
struct Property
{
    char type = 0;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    RealArray reals;
    IntegerArray integers;

    bool isInteger() const { return type == 'Y' || type == 'C' || type == 'I' || type == 'L'; }
    bool isReal() const { return type == 'F' || type == 'D'; }
    bool isString() const { return type == 'S' || type == 'R'; }
    double toDouble() const { return isReal() ? number : static_cast<double>(integer); }
};

// A node of the file's tree: a name, its values and its children.
struct Element
{
    std::string name;
    std::vector<Property> properties;
    std::vector<Element> children;

    // The first child of that name, or null.
    const Element* child(std::string_view childName) const;
    // The property at index when it is of the given kind, else null.
    const Property* integerAt(std::size_t index) const;
    const Property* stringAt(std::size_t index) const;
    // The first property when it is an array, else null.
    Property* array();
};

// The whole file: the top-level elements as children of `root`, and the format version.
struct Document
{
    Element root;
    int version = 0;
};

// What the document read from one file may keep in memory: its elements, values and texts,
// and its arrays as kept (bool and 32-bit values widened to 64 bits). A file may keep
// keptBytesPerFileByte for each of its bytes plus freeKeptBytes, and never more than
// maxKeptBytes. Exported files keep 5 to 8 times their size, text files of many short values
// up to 16; small files whose arrays compress well take the allowance that does not grow.
struct ReadLimits
{
    std::uint64_t maxKeptBytes = std::uint64_t(1) << 30;
    std::uint64_t keptBytesPerFileByte = 16;
    std::uint64_t freeKeptBytes = std::uint64_t(32) << 20;

    std::uint64_t keptBytesFor(std::size_t fileSize) const;
};

// Elements nested deeper than this are damage, not content.
constexpr int kMaxDepth = 64;

// Reads binary or ASCII FBX 7.0 to 7.9 from bytes. `file`, when not -1, is an open descriptor
// of the file the bytes map; the arrays of a binary file are then read from it rather than
// through the mapping. Throws FormatError.
Document readDocument(const char* data, std::size_t size, const ReadLimits& limits, int file = -1);

class MemoryBudget;

// Format-specific halves of readDocument; what they keep is charged to the budget.
Document readBinaryDocument(const char* data, std::size_t size, int file, MemoryBudget& budget);
Document readAsciiDocument(const char* data, std::size_t size, MemoryBudget& budget);

bool isBinaryFbx(const char* data, std::size_t size);

} // namespace fbx
