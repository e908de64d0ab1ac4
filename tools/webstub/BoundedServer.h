#pragma once

#include "BodyBudget.h"

#include <httplib.h>

#include <cstddef>
#include <ctime>

// The HTTP server of the stand-in, bounded against clients that misbehave. Each connection
// holds one worker for as long as it lasts, so the pool is far larger than the few
// connections the program opens, and a connection ends when it stays silent before a request,
// when one request's line and header fields grow past a budget or take more than a few
// seconds to arrive, or when one request takes too long to arrive, however steadily its bytes
// trickle in. The library's own options cover the pool, the silences and a body's declared
// length; its reader takes a request head of any size and time, hence the stream below it.
// The bodies held at once, over all connections, share one budget (RequestBody).
class BoundedServer : public httplib::Server {
public:
    // Workers serving connections at once.
    static constexpr std::size_t kWorkers = 64;
    // Seconds a connection may stay silent before each of its requests.
    static constexpr time_t kIdleSeconds = 2;
    // Seconds one request's line and header fields may take to arrive, from its first byte:
    // the program sends them at once. A worker waits at most kIdleSeconds and then this long
    // for a request that never comes whole, whatever the trickle.
    static constexpr int kHeadSeconds = 2;
    // Seconds the whole of one request may take to arrive.
    static constexpr int kRequestSeconds = 30;
    // Bytes of one request's line and header fields together; the program's take well under one KiB.
    static constexpr std::size_t kHeadBytes = 32 * 1024;
    // Bytes of one request's body: room for a large model package with its textures.
    static constexpr std::size_t kBodyBytes = 64 * 1024 * 1024;
    // Parts of one form; the program's largest has six.
    static constexpr std::size_t kFormParts = 64;
    // Bytes of all request bodies held at once: four of the largest.
    static constexpr std::size_t kHeldBodyBytes = 4 * kBodyBytes;

    BoundedServer();

    // Binds to the port on the host, or to one the system chooses for port 0, and returns it;
    // -1 when that fails. As many connections as there are workers may then wait to be
    // accepted: the library's queue of five drops connections that come in a burst, and their
    // clients try again only a second later.
    int bindPort(const std::string& host, int port);

    BodyBudget& bodyBudget() { return bodies; }

private:
    BodyBudget bodies{kHeldBodyBytes};

    bool process_and_close_socket(socket_t sock) override;
};
