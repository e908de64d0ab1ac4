// Binary FBX: a 27-byte header (magic, two bytes, the u32 version), then records. A record is
// its end offset, property count and property-list length (u32 below 7500, u64 from 7500),
// a one-byte name length, the name, the properties and the nested records, which end with an
// all-zero record. Every length is checked against the bytes that hold it before use.
#include "exchange/fbx/FbxElement.h"

#include "exchange/fbx/Adler32.h"
#include "exchange/fbx/MemoryBudget.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace fbx {

namespace {

const char kMagic[] = "Kaydara FBX Binary  ";
constexpr std::size_t kMagicSize = sizeof(kMagic); // with its zero byte
constexpr std::size_t kHeaderSize = 27;
// What is read of a file at once, beyond what one value needs.
constexpr std::size_t kWindowBytes = 64 * 1024;
// Arrays are copied in pieces that stay in a core's cache until they are checked.
constexpr std::size_t kPieceBytes = 256 * 1024;
// zlib cannot compress better than about 1032 to 1; an array that claims more is a lie.
constexpr std::uint64_t kMaxInflateRatio = 1032;

template <typename T>
T readLe(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T)); // FBX is little-endian, as is every target we build for
    return value;
}

class BinaryReader
{
public:
    BinaryReader(const char* data, std::size_t size, int file, MemoryBudget& budget)
        : m_data(reinterpret_cast<const unsigned char*>(data)), m_size(size), m_file(file), m_budget(budget)
    {
    }

    Document read()
    {
        if (m_size < kHeaderSize)
            throw FormatError("binary header is cut short");
        Document document;
        document.version = static_cast<int>(readLe<std::uint32_t>(m_data + 23));
        if (document.version < 7000 || document.version > 7999)
            throw FormatError("FBX version " + std::to_string(document.version) + " is not 7.x");
        m_wide = document.version >= 7500;
        m_pos = kHeaderSize;
        // The top-level list must end with its zero record: a file cut at a record boundary
        // would otherwise read as a complete one.
        for (;;) {
            Element& element = m_budget.append(document.root.children);
            if (!readRecord(element, m_size, 1)) {
                document.root.children.pop_back();
                break;
            }
        }
        return document;
    }

private:
    std::size_t recordHeaderSize() const { return m_wide ? 25 : 13; }

    void need(std::size_t count, std::size_t end, const char* what) const
    {
        if (m_pos > end || count > end - m_pos)
            throw FormatError(std::string(what) + " runs past its end at byte " + std::to_string(m_pos));
    }

    std::uint64_t field()
    {
        std::uint64_t value;
        if (m_wide) {
            value = readLe<std::uint64_t>(at(8));
            m_pos += 8;
        } else {
            value = readLe<std::uint32_t>(at(4));
            m_pos += 4;
        }
        return value;
    }

    // Reads one record ending no later than `end`; false for the zero record that ends a list.
    bool readRecord(Element& element, std::size_t end, int depth)
    {
        if (depth > kMaxDepth)
            throw FormatError("records nested deeper than " + std::to_string(kMaxDepth));
        const std::size_t start = m_pos;
        need(recordHeaderSize(), end, "record header");
        const std::uint64_t endOffset = field();
        const std::uint64_t propertyCount = field();
        const std::uint64_t propertyBytes = field();
        const unsigned nameLength = *at(1);
        ++m_pos;
        if (endOffset == 0 && propertyCount == 0 && propertyBytes == 0 && nameLength == 0)
            return false;
        // An end inside the record's own header would leave every later length in bounds.
        if (endOffset < m_pos || endOffset > end)
            throw FormatError("record at byte " + std::to_string(start) + " ends outside its parent or inside its header");
        const std::size_t recordEnd = static_cast<std::size_t>(endOffset);
        need(nameLength, recordEnd, "record name");
        m_budget.charge(nameLength, 1);
        element.name.assign(reinterpret_cast<const char*>(at(nameLength)), nameLength);
        m_pos += nameLength;

        need(propertyBytes, recordEnd, "property list");
        const std::size_t propertiesEnd = m_pos + static_cast<std::size_t>(propertyBytes);
        // The smallest property is two bytes: its type and a one-byte value.
        if (propertyCount > propertyBytes / 2)
            throw FormatError("record at byte " + std::to_string(start) + " claims more properties than its bytes hold");
        m_budget.charge(propertyCount, sizeof(Property));
        element.properties.reserve(static_cast<std::size_t>(propertyCount));
        for (std::uint64_t i = 0; i < propertyCount; ++i)
            readProperty(element.properties.emplace_back(), propertiesEnd);
        if (m_pos != propertiesEnd)
            throw FormatError("property list of the record at byte " + std::to_string(start) + " has a wrong length");

        while (m_pos < recordEnd) {
            Element& child = m_budget.append(element.children);
            if (!readRecord(child, recordEnd, depth + 1)) {
                element.children.pop_back();
                break;
            }
        }
        if (m_pos != recordEnd)
            throw FormatError("record at byte " + std::to_string(start) + " does not end at its end offset");
        return true;
    }

    void readProperty(Property& property, std::size_t end)
    {
        need(1, end, "property");
        property.type = static_cast<char>(*at(1));
        ++m_pos;
        switch (property.type) {
        case 'Y':
            property.integer = scalar<std::int16_t>(end);
            break;
        case 'C':
            property.integer = scalar<std::uint8_t>(end);
            break;
        case 'I':
            property.integer = scalar<std::int32_t>(end);
            break;
        case 'L':
            property.integer = scalar<std::int64_t>(end);
            break;
        case 'F':
            property.number = finite(scalar<float>(end));
            break;
        case 'D':
            property.number = finite(scalar<double>(end));
            break;
        case 'S':
        case 'R': {
            const std::uint32_t length = scalar<std::uint32_t>(end);
            need(length, end, "string");
            m_budget.charge(length, 1);
            property.text.assign(reinterpret_cast<const char*>(at(length)), length);
            m_pos += length;
            break;
        }
        case 'f':
            readArray<float>(property.reals, end);
            break;
        case 'd':
            readArray<double>(property.reals, end);
            break;
        case 'i':
            readArray<std::int32_t>(property.integers, end);
            break;
        case 'l':
            readArray<std::int64_t>(property.integers, end);
            break;
        case 'b':
        case 'c':
            readArray<std::uint8_t>(property.integers, end);
            break;
        default:
            throw FormatError("unknown property type at byte " + std::to_string(m_pos - 1));
        }
    }

    template <typename T>
    T scalar(std::size_t end)
    {
        need(sizeof(T), end, "property value");
        const T value = readLe<T>(at(sizeof(T)));
        m_pos += sizeof(T);
        return value;
    }

    double finite(double value) const
    {
        if (!std::isfinite(value))
            throw FormatError("a number that is not finite before byte " + std::to_string(m_pos));
        return value;
    }

    template <typename Raw, typename Array>
    void readArray(Array& out, std::size_t end)
    {
        need(12, end, "array header");
        const unsigned char* header = at(12);
        const std::uint64_t count = readLe<std::uint32_t>(header);
        const std::uint32_t encoding = readLe<std::uint32_t>(header + 4);
        const std::uint64_t storedBytes = readLe<std::uint32_t>(header + 8);
        m_pos += 12;
        need(storedBytes, end, "array data");
        const std::uint64_t bytes = count * sizeof(Raw);
        if (encoding > 1)
            throw FormatError("array at byte " + std::to_string(m_pos) + " has an unknown encoding");
        if (encoding == 0 && storedBytes != bytes)
            throw FormatError("raw array at byte " + std::to_string(m_pos) + " has a wrong length");
        if (encoding == 1 && bytes > storedBytes * kMaxInflateRatio)
            throw FormatError("compressed array at byte " + std::to_string(m_pos) + " claims an impossible size");
        // Counted as kept, widened: a bool array keeps eight bytes a value.
        m_budget.charge(count, sizeof(typename Array::value_type));
        // Doubles stored raw are checked piece by piece as they are copied, while in the cache.
        constexpr bool checkedInPieces = std::is_same<Raw, double>::value;
        if (encoding == 0) {
            // The stored values fill the start of the room for the values widened.
            out.resize(static_cast<std::size_t>(count));
            auto* room = reinterpret_cast<unsigned char*>(out.data());
            for (std::size_t done = 0; done < bytes; done += kPieceBytes) {
                const std::size_t piece = std::min<std::size_t>(kPieceBytes, static_cast<std::size_t>(bytes) - done);
                copyStored(done, piece, room + done);
                if constexpr (checkedInPieces)
                    requireFinite(room + done, piece / sizeof(double));
            }
        } else {
            inflateInto<Raw>(at(static_cast<std::size_t>(storedBytes)), static_cast<std::size_t>(storedBytes),
                             static_cast<std::size_t>(bytes), out);
        }
        widenInPlace<Raw>(out, static_cast<std::size_t>(count));
        if constexpr (std::is_floating_point<typename Array::value_type>::value)
            if (encoding != 0 || !checkedInPieces)
                requireFinite(out.data(), out.size());
        m_pos += static_cast<std::size_t>(storedBytes);
    }

    // The `count` bytes at the current position, which lie within the data. With a file, from
    // a window of it read into memory: mapping in the pages of a file costs more than reading
    // them, and most pages hold nothing but arrays, which are copied from the file straight
    // into their place.
    const unsigned char* at(std::size_t count)
    {
        if (m_file < 0)
            return m_data + m_pos;
        if (m_pos < m_windowStart || m_pos + count > m_windowStart + m_window.size()) {
            const std::size_t size = std::min(m_size - m_pos, std::max(count, kWindowBytes));
            m_window.resize(size);
            copyStored(0, size, m_window.data());
            m_windowStart = m_pos;
        }
        return m_window.data() + (m_pos - m_windowStart);
    }

    // Copies `count` bytes from `offset` past the current position, which lie within the data.
    void copyStored(std::size_t offset, std::size_t count, void* to) const
    {
        const std::size_t from = m_pos + offset;
        if (m_file < 0) {
            std::memcpy(to, m_data + from, count);
            return;
        }
        auto* at = static_cast<unsigned char*>(to);
        for (std::size_t done = 0; done < count;) {
            const ssize_t n = ::pread(m_file, at + done, count - done, static_cast<off_t>(from + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw FormatError("the file cannot be read at byte " + std::to_string(from + done));
            done += static_cast<std::size_t>(n);
        }
    }

    // One pass without branches over the whole array, which the compiler can vectorise.
    void requireFinite(const void* values, std::size_t count) const
    {
        // An exponent of all ones (infinities and NaNs) carries into the sign bit when one is
        // added to it; any other leaves the sign bit clear.
        const auto* bytes = static_cast<const unsigned char*>(values);
        std::uint64_t carries = 0;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, bytes + i * sizeof bits, sizeof bits);
            carries |= (bits & 0x7ff0000000000000ull) + 0x0010000000000000ull;
        }
        if (carries >> 63)
            throw FormatError("an array holds a number that is not finite before byte " + std::to_string(m_pos));
    }

    // The array's storage holds `count` packed Raw values; each becomes one stored value. From
    // the last to the first, so that no value is overwritten before it was read.
    template <typename Raw, typename Array>
    static void widenInPlace(Array& out, std::size_t count)
    {
        using Stored = typename Array::value_type;
        static_assert(sizeof(Raw) <= sizeof(Stored), "arrays only widen");
        out.resize(count);
        if (std::is_same<Raw, Stored>::value)
            return;
        unsigned char* base = reinterpret_cast<unsigned char*>(out.data());
        for (std::size_t i = count; i-- > 0;) {
            Raw value;
            std::memcpy(&value, base + i * sizeof(Raw), sizeof(Raw));
            const Stored widened = static_cast<Stored>(value);
            std::memcpy(base + i * sizeof(Stored), &widened, sizeof(Stored));
        }
    }

    // Inflates `declared` bytes into the array's storage, made at once for the values it was
    // charged for. It is not zeroed: pages that the stream never reaches are never touched, so
    // a header that lies about the size costs address space, not memory.
    template <typename Raw, typename Array>
    void inflateInto(const unsigned char* in, std::size_t inSize, std::size_t declared, Array& out)
    {
        // One element per Raw value, so that widening needs no room beyond it.
        out.resize(declared / sizeof(Raw));
        unsigned char* target = reinterpret_cast<unsigned char*>(out.data());
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            throw FormatError("zlib cannot start");
        // The checksum is checked below, faster than zlib's own loop does it.
        inflateValidate(&stream, 0);
        stream.next_in = const_cast<unsigned char*>(in);
        stream.avail_in = static_cast<uInt>(inSize);
        std::size_t produced = 0;
        int status = Z_OK;
        for (;;) {
            if (produced == declared) {
                // Full: the stream may only finish now, without another byte of output.
                unsigned char extra;
                stream.next_out = &extra;
                stream.avail_out = 1;
                status = ::inflate(&stream, Z_NO_FLUSH);
                if (stream.avail_out == 0)
                    status = Z_DATA_ERROR;
                break;
            }
            const uInt chunk = static_cast<uInt>(std::min<std::size_t>(declared - produced, 1u << 30));
            stream.next_out = target + produced;
            stream.avail_out = chunk;
            status = ::inflate(&stream, Z_NO_FLUSH);
            produced += chunk - stream.avail_out;
            if (status != Z_OK)
                break;
            if (stream.avail_out != 0) {
                status = Z_DATA_ERROR; // the input ended before the stream did
                break;
            }
        }
        const unsigned char* end = stream.next_in;
        inflateEnd(&stream);
        if (status != Z_STREAM_END || produced != declared)
            throw FormatError("compressed array does not inflate to its declared size");
        // A finished zlib stream ends with the big-endian Adler-32 of its content.
        const std::uint32_t stored = std::uint32_t(end[-4]) << 24 | std::uint32_t(end[-3]) << 16 |
                                     std::uint32_t(end[-2]) << 8 | std::uint32_t(end[-1]);
        if (stored != adler32(1, reinterpret_cast<const unsigned char*>(out.data()), produced))
            throw FormatError("compressed array fails its checksum");
    }

    const unsigned char* m_data;
    std::size_t m_size;
    int m_file;
    MemoryBudget& m_budget;
    std::vector<unsigned char, UninitialisedAllocator<unsigned char>> m_window;
    std::size_t m_windowStart = 0;
    std::size_t m_pos = 0;
    bool m_wide = false;
};

} // namespace

bool isBinaryFbx(const char* data, std::size_t size)
{
    return size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

Document readBinaryDocument(const char* data, std::size_t size, int file, MemoryBudget& budget)
{
    return BinaryReader(data, size, file, budget).read();
}

} // namespace fbx
