#pragma once

#include "Multipart.h"

#include <httplib.h>

#include <string>
#include <vector>

// What a POST carries: a form part by part, in the order the parts arrived, anything else
// whole; never more than one request may hold.
struct RequestBody {
    std::string text;
    std::vector<FormPart> parts;
    // Reading stopped at the limit of what one request may hold.
    bool tooLarge = false;

    // False when the body did not arrive whole: too large, cut short or not a well-formed form.
    bool read(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader);
};
