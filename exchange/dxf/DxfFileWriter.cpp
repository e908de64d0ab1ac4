#include "exchange/dxf/DxfFileWriter.h"

#include "foundation/Files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The base class opens a stream of its own from the name it is given; it never receives a
// byte here, so it is pointed at the null device.
DxfFileWriter::DxfFileWriter(const QString& path, DL_Codes::version version)
    : DL_WriterA("/dev/null", version), m_file(path)
{
    m_file.open(QIODevice::WriteOnly);
}

bool DxfFileWriter::commit()
{
    return commitWhole(m_file);
}

void DxfFileWriter::writePair(int gc, const char* value, int length) const
{
    char code[16];
    const int codeLength = std::snprintf(code, sizeof code, "%s%d\n", gc < 10 ? "  " : (gc < 100 ? " " : ""), gc);
    // QSaveFile remembers a failed write and refuses to commit afterwards.
    m_file.write(code, codeLength);
    m_file.write(value, length);
    m_file.putChar('\n');
}

// The same text as dxflib's writer: sixteen decimals with the trailing zeros cut, keeping at
// least one digit after the point.
void DxfFileWriter::dxfReal(int gc, double value) const
{
    // "inf" or "nan" makes the drawing unreadable: whatever let such a number through, the
    // file is refused rather than written.
    if (!std::isfinite(value)) {
        m_file.cancelWriting();
        return;
    }
    char str[512];
    std::snprintf(str, sizeof str, "%.16f", value);
    strReplace(str, ',', '.');
    bool dot = false;
    int end = -1;
    const int length = int(std::strlen(str));
    for (int i = 0; i < length; ++i) {
        if (str[i] == '.') {
            dot = true;
            end = i + 2;
            continue;
        }
        if (dot && str[i] != '0')
            end = i + 1;
    }
    if (end > 0 && end < length)
        str[end] = '\0';
    dxfString(gc, str);
}

void DxfFileWriter::dxfInt(int gc, int value) const
{
    char str[16];
    const int length = std::snprintf(str, sizeof str, "%d", value);
    writePair(gc, str, length);
}

void DxfFileWriter::dxfHex(int gc, int value) const
{
    char str[16];
    std::snprintf(str, sizeof str, "%0X", value);
    dxfString(gc, str);
}

void DxfFileWriter::dxfString(int gc, const char* value) const
{
    if (value)
        writePair(gc, value, int(std::strlen(value)));
}

void DxfFileWriter::dxfString(int gc, const std::string& value) const
{
    writePair(gc, value.data(), int(value.size()));
}
