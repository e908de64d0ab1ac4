#pragma once

#include <QString>
#include <functional>
#include <httplib.h>
#include <thread>

// An HTTP server on a free loopback port that answers as the test's routes say, for replies
// the stand-in service never gives: redirects to any address, bodies of any length. It serves
// on a thread of its own from construction until it ends.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "127.0.0.1:<port>", for setWebHost.
    QString host() const;
    // "http://" + host() + path.
    QString url(const QString& path) const;

private:
    httplib::Server server;
    int port = -1;
    std::thread thread;
};
