#pragma once

#include "Multipart.h"

#include <QFile>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

// One JSON line per request: method, raw path, decoded query, user agent, content type and,
// for a multipart body, each part's name, file name, content type, size and sha256. Each
// line is on disk before the request is answered, so a client that has its reply can read it.
class RequestLog {
public:
    bool open(const QString& path);
    void write(const httplib::Request& request, const std::vector<FormPart>& parts);

private:
    std::mutex mutex;
    QFile file;
};
