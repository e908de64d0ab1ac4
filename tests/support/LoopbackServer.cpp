#include "support/LoopbackServer.h"

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes)
{
    routes(server);
    // Bound and listening from here on: requests made before the thread serves them wait.
    port = server.bind_to_any_port("127.0.0.1");
    if (port < 0)
        return;
    thread = std::thread([this] { server.listen_after_bind(); });
    // A stop before the thread serves would be lost, and the thread would never end.
    while (!server.is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer()
{
    server.stop();
    if (thread.joinable())
        thread.join();
}

QString LoopbackServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QString LoopbackServer::url(const QString& path) const
{
    return QStringLiteral("http://") + host() + path;
}
