#include "RequestBody.h"

#include "BoundedServer.h"

bool RequestBody::read(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader)
{
    size_t received = 0;
    const auto take = [this, &received](size_t size) {
        received += size;
        tooLarge = received > BoundedServer::kBodyBytes;
        return !tooLarge;
    };
    bool whole;
    if (request.is_multipart_form_data()) {
        whole = reader(
            [this](const httplib::MultipartFormData& header) {
                tooLarge = parts.size() >= BoundedServer::kFormParts;
                if (!tooLarge)
                    parts.push_back({header.name, header.filename, header.content_type, std::string()});
                return !tooLarge;
            },
            [this, &take](const char* data, size_t size) {
                if (!take(size))
                    return false;
                parts.back().content.append(data, size);
                return true;
            });
    } else {
        whole = reader([this, &take](const char* data, size_t size) {
            if (!take(size))
                return false;
            text.append(data, size);
            return true;
        });
    }
    // The library refuses a declared length above the limit by itself, before any byte.
    tooLarge = tooLarge || response.status == 413;
    return whole && !tooLarge;
}
