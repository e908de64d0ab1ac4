#include "exchange/dxf/DxfDryRunWriter.h"

#include <cmath>

// The base class opens a stream of its own from the name it is given; it never receives a
// byte here, so it is pointed at the null device.
DxfDryRunWriter::DxfDryRunWriter(unsigned long firstHandle) : DL_WriterA("/dev/null", DL_Codes::AC1015)
{
    m_handle = firstHandle;
}

void DxfDryRunWriter::dxfReal(int, double value) const
{
    if (!std::isfinite(value))
        m_allFinite = false;
}
