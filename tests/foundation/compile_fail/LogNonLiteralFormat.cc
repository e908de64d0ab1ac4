// Must not compile: a message passed as the format could hold conversions.
#include "foundation/Log.h"

void logUserText(const char* text)
{
    writeLog(text);
}
