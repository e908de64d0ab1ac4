#pragma once

#include <dl_writer_ascii.h>

// A dxflib writer that keeps nothing: runs the library's writing of some records to learn
// what they would hold. It notes whether every number was finite and hands out handles
// from the one it is given, so a record run here may take the handle of a real one.
// Making one opens a stream on the null device, so a run of many records restarts one writer
// rather than making a writer for each.
class DxfDryRunWriter : public DL_WriterA
{
public:
    explicit DxfDryRunWriter(unsigned long firstHandle = 1);

    bool allFinite() const { return m_allFinite; }
    // Forgets the numbers seen so far.
    void restart() { m_allFinite = true; }

    void dxfReal(int gc, double value) const override;
    void dxfInt(int, int) const override {}
    void dxfHex(int, int) const override {}
    void dxfString(int, const char*) const override {}
    void dxfString(int, const std::string&) const override {}

private:
    mutable bool m_allFinite = true;
};
