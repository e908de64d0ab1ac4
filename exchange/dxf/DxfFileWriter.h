#pragma once

#include <dl_writer_ascii.h>

#include <QSaveFile>
#include <QString>

// dxflib's ASCII writer with its text sent to a QSaveFile: the drawing goes to a temporary
// file beside the target, every write is checked, and the target is replaced only by a
// complete file. dxflib's own stream hides its state, so a full disk would go unnoticed.
class DxfFileWriter : public DL_WriterA
{
public:
    DxfFileWriter(const QString& path, DL_Codes::version version);

    // Whether the temporary file could be created.
    bool isOpen() const { return m_file.isOpen(); }
    // Puts the complete file in place of the target; false (target untouched) when any
    // write failed, a number was not finite, or the file cannot be moved there.
    bool commit();

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

private:
    void writePair(int gc, const char* value, int length) const;

    mutable QSaveFile m_file;
};
