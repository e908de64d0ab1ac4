#include "RequestBody.h"

#include "BoundedServer.h"

bool RequestBody::hold(std::size_t bytes)
{
    if (overBudget)
        return false;
    if (bytes <= taken)
        return true;
    if (budget.take(bytes - taken)) {
        taken = bytes;
        return true;
    }
    overBudget = true;
    text = std::string();
    for (FormPart& part : parts)
        part.content = std::string();
    budget.giveBack(taken);
    taken = 0;
    return false;
}

namespace {

// A part that ended far short of the room set aside for it lets the rest go; one that filled
// most of it keeps it rather than be copied.
void dropSpareRoom(std::string& content)
{
    if (content.capacity() - content.size() > content.size())
        content.shrink_to_fit();
}

} // namespace

bool RequestBody::read(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader)
{
    // A declared length is taken at once: a body the budget has no room for is refused before
    // any of it is kept. One above the limit of a request is refused by the library.
    const auto length = request.get_header_value<uint64_t>("Content-Length");
    const size_t declared = length <= BoundedServer::kBodyBytes ? static_cast<size_t>(length) : 0;
    hold(declared);
    size_t received = 0;
    // False once the bytes pass what one request may hold, which ends the reading.
    const auto count = [this, &received](size_t size) {
        received += size;
        tooLarge = received > BoundedServer::kBodyBytes;
        return !tooLarge;
    };
    // Over the budget, the rest is read and dropped. Within it, the bytes go where they are
    // kept; the declared length of a body that is not compressed bounds what is still to come,
    // which is set aside at once rather than grown into, so that what is held is about what
    // arrived.
    const size_t expected = request.has_header("Content-Encoding") ? 0 : declared;
    const auto keep = [this, expected, &received](std::string& target, const char* data, size_t size) {
        if (!hold(received))
            return;
        if (target.empty() && expected > received - size)
            target.reserve(expected - (received - size));
        target.append(data, size);
    };
    bool whole;
    if (request.is_multipart_form_data()) {
        whole = reader(
            [this](const httplib::MultipartFormData& header) {
                tooLarge = parts.size() >= BoundedServer::kFormParts;
                if (tooLarge)
                    return false;
                if (!parts.empty())
                    dropSpareRoom(parts.back().content);
                parts.push_back({header.name, header.filename, header.content_type, std::string()});
                return true;
            },
            [this, &count, &keep](const char* data, size_t size) {
                if (!count(size))
                    return false;
                keep(parts.back().content, data, size);
                return true;
            });
    } else {
        whole = reader([this, &count, &keep](const char* data, size_t size) {
            if (!count(size))
                return false;
            keep(text, data, size);
            return true;
        });
    }
    // The library refuses a declared length above the limit by itself, before any byte.
    tooLarge = tooLarge || response.status == 413;
    return whole && !tooLarge && !overBudget;
}
