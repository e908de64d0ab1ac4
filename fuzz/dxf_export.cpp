// The DXF export of a design loaded from arbitrary "main.xml" text. The drawing is read back
// and must hold: a number for every group code, values without control characters, finite
// reals, handles that each name one record, references that name a record, blocks of
// distinct names for every insertion, and the end of file.
#include "document/home/HomeDocument.h"
#include "exchange/dxf/DxfExporter.h"
#include "foundation/Files.h"
#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {

using CodeRanges = std::initializer_list<std::pair<int, int>>;

// Group codes by the kind of value they carry (DXF reference, "Group code value types").
constexpr CodeRanges kRealCodes = {{10, 59}, {110, 149}, {210, 239}, {460, 469}, {1010, 1059}};
constexpr CodeRanges kReferenceCodes = {{320, 369}, {390, 399}, {480, 481}, {1005, 1005}};

bool inRanges(int code, CodeRanges ranges)
{
    for (const auto& range : ranges)
        if (code >= range.first && code <= range.second)
            return true;
    return false;
}

// libFuzzer keeps the input that made the drawing unsound.
[[noreturn]] void unsound(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "unsound drawing: %s %s\n", what, detail.constData());
    std::abort();
}

void checkDrawing(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() % 2 != 0)
        unsound("a group code without a value");

    std::set<qulonglong> handles;
    std::vector<qulonglong> references;
    std::set<QByteArray> blocks;
    std::vector<QByteArray> inserted;
    QByteArray section, record;
    for (int i = 0; i < lines.size(); i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        if (!ok)
            unsound("group code is no number:", lines[i]);
        const QByteArray& value = lines[i + 1];
        for (char c : value)
            if (static_cast<unsigned char>(c) < 32)
                unsound("control character in", value);
        if (code == 0)
            record = value;
        if (code == 2 && record == "SECTION")
            section = value;
        if (code == 2 && record == "BLOCK" && !blocks.insert(value.toLower()).second)
            unsound("two blocks named", value);
        if (code == 2 && record == "INSERT")
            inserted.push_back(value.toLower());
        if (inRanges(code, kRealCodes) && !std::isfinite(value.toDouble(&ok)))
            unsound("not a finite number:", value);
        if (inRanges(code, kRealCodes) && !ok)
            unsound("not a number:", value);
        // The header's $HANDSEED is written with code 5 and names no record.
        if (section == "HEADER")
            continue;
        if (code == 5 || code == 105 || inRanges(code, kReferenceCodes)) {
            const qulonglong handle = value.toULongLong(&ok, 16);
            if (!ok)
                unsound("not a handle:", value);
            if (code == 5 || code == 105) {
                if (!handles.insert(handle).second)
                    unsound("handle of two records:", value);
            } else if (handle != 0) { // 0 is the null reference
                references.push_back(handle);
            }
        }
    }
    for (qulonglong handle : references)
        if (!handles.count(handle))
            unsound("reference to no record:", QByteArray::number(handle, 16));
    for (const QByteArray& name : inserted)
        if (!blocks.count(name))
            unsound("insertion of no block:", name);
    if (lines.size() < 2 || lines[lines.size() - 2].trimmed() != "0" || lines.last() != "EOF")
        unsound("no end of file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString design = writeScratchDesign(data, size);
    newDesign();
    if (HomeDocument::current()->load(design)) {
        const QString drawing = scratchPath("dxf");
        DxfExporter exporter;
        if (!exporter.exportFile(drawing))
            unsound("the export failed");
        checkDrawing(readFileBytes(drawing));
    }
    newDesign();
    return 0;
}
