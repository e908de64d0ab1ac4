/*
 * Makes names from random uuids or from a counter that restarts with each process.
 */
#include "foundation/UniqueNames.h"

#include <QUuid>
#include <atomic>

std::string newUuidString()
{
    return QUuid::createUuid().toString().toStdString();
}

std::string nextUniqueName()
{
    static std::atomic<int> counter{0};
    return std::to_string(counter.fetch_add(1));
}
