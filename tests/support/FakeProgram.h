#pragma once

#include "foundation/Files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

// A shell script standing in for an outside program: it appends its arguments, one line
// per call (an empty line for a call without arguments), to a record file beside it, then
// runs the shell lines of `then` ("exit 3"), if any.
struct FakeProgram {
    QTemporaryDir dir;
    QString path;
    QString record;

    explicit FakeProgram(const QString& name, const QByteArray& then = {})
        : path(dir.filePath(name)), record(dir.filePath(name + ".args"))
    {
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\necho \"$@\" >> '" + record.toUtf8() + "'\n" + then + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The recorded calls once count of them have arrived, waiting at most timeoutMs.
    QStringList waitForCalls(int count, int timeoutMs = 5000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        QStringList calls;
        do {
            calls = QString::fromUtf8(readFileBytes(record)).split('\n');
            calls.removeLast(); // each call ends its line
            if (calls.size() >= count)
                break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return calls;
    }
};
