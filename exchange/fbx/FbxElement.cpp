/*
 * Looks up children and typed values in the element tree and reads a whole file into such a tree.
 * readDocument sizes one memory budget from the file's length, passes it to the binary or the
 * ASCII reader, and accepts the result only when its version lies from 7000 to 7999.
 */
#include "exchange/fbx/FbxElement.h"

#include "exchange/fbx/MemoryBudget.h"

#include <string>

namespace fbx {

const Element* Element::child(std::string_view childName) const
{
    for (const Element& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

const Property* Element::integerAt(std::size_t index) const
{
    return index < properties.size() && properties[index].isInteger() ? &properties[index] : nullptr;
}

const Property* Element::stringAt(std::size_t index) const
{
    return index < properties.size() && properties[index].isString() ? &properties[index] : nullptr;
}

Property* Element::array()
{
    if (properties.empty())
        return nullptr;
    const char type = properties.front().type;
    const bool isArray = type == 'f' || type == 'd' || type == 'i' || type == 'l' || type == 'b' || type == 'c';
    return isArray ? &properties.front() : nullptr;
}

std::uint64_t ReadLimits::keptBytesFor(std::size_t fileSize) const
{
    if (freeKeptBytes >= maxKeptBytes)
        return maxKeptBytes;
    const std::uint64_t room = maxKeptBytes - freeKeptBytes;
    // Dividing the room, rather than multiplying the file size first, keeps the product from
    // overflowing; a factor of zero skips the division. With the default limits a 10 MiB file may
    // keep 32 + 160 = 192 MiB, and one above 62 MiB gets the full 1 GiB.
    return keptBytesPerFileByte && fileSize > room / keptBytesPerFileByte
               ? maxKeptBytes
               : freeKeptBytes + keptBytesPerFileByte * fileSize;
}

Document readDocument(const char* data, std::size_t size, const ReadLimits& limits, int file)
{
    MemoryBudget budget(limits.keptBytesFor(size));
    Document document = isBinaryFbx(data, size) ? readBinaryDocument(data, size, file, budget)
                                                : readAsciiDocument(data, size, budget);
    if (document.version < 7000 || document.version > 7999)
        throw FormatError("FBX version " + std::to_string(document.version) + " is not 7.x");
    return document;
}

} // namespace fbx
