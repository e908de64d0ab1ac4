#include "widgets/RunOncePerDay.h"

#include "foundation/Files.h"

namespace {
QByteArray dateBytes(const QDate& date)
{
    QByteArray bytes(3, '\0');
    bytes[0] = static_cast<char>(static_cast<signed char>(date.year() - 2000));
    bytes[1] = static_cast<char>(date.month());
    bytes[2] = static_cast<char>(date.day());
    return bytes;
}

bool isSameDay(const QByteArray& stored, const QDate& today)
{
    // A marker of another length is no date we wrote.
    return stored.size() == 3 && stored == dateBytes(today);
}
} // namespace

void runActionOncePerDay(const std::function<void()>& action, const char* name, int mode)
{
    runActionOncePerDay(action, name, mode, QDate::currentDate());
}

void runActionOncePerDay(const std::function<void()>& action, const char* name, int mode,
                         const QDate& today)
{
    const QString marker = appFilePath(QStringLiteral("/appState/") + QString::fromUtf8(name)
                                       + QStringLiteral("_actionTime.dat"));
    const QByteArray stored = readFileBytes(marker);
    bool run = false;
    if (stored.isEmpty())
        run = true;
    else if (mode == 0)
        return;
    else if (mode == 1)
        run = !isSameDay(stored, today);
    // Written before the action runs, so an action that ends the program (or spins a loop
    // that calls here again) still counts as today's.
    writeFileBytes(dateBytes(today), marker);
    if (run)
        action();
}
