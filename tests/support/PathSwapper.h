#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Swaps a path, over and over on a thread of its own, between a regular file of the given
// bytes and a named pipe that no one writes: a reader that looks at the path before it opens
// it soon opens the pipe, and an open that waits for a writer then waits for ever. The
// swapping goes on in the file system, so a forked child (support/ChildProcess.h) meets it.
// The thread allocates nothing once the constructor returns: a child forked while another
// thread holds the allocator's lock (the sanitizers' allocator locks for every block) would
// wait for it for ever.
class PathSwapper {
public:
    explicit PathSwapper(const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(QStringLiteral("plain")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        mkfifo(m_sources[1].constData(), 0600);
        m_thread = std::thread([this] {
            m_started = true;
            for (unsigned turn = 0; !m_stop; ++turn) {
                // A new name for the file, then renamed over the path: the path always exists.
                ::link(m_sources[turn % 2].constData(), m_next.constData());
                std::rename(m_next.constData(), m_target.constData());
            }
        });
        // The thread's own start allocates too.
        while (!m_started)
            std::this_thread::yield();
    }
    ~PathSwapper()
    {
        m_stop = true;
        m_thread.join();
    }
    PathSwapper(const PathSwapper&) = delete;
    PathSwapper& operator=(const PathSwapper&) = delete;

    // The path that is now the file, now the pipe.
    QString path() const { return m_dir.filePath(QStringLiteral("swapped")); }

private:
    QByteArray name(const char* file) const { return QFile::encodeName(m_dir.filePath(QString::fromLatin1(file))); }

    QTemporaryDir m_dir;
    const QByteArray m_sources[2] = {name("plain"), name("pipe")};
    const QByteArray m_next = name("next");
    const QByteArray m_target = QFile::encodeName(path());
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
