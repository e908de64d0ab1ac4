#pragma once

#include <string>
#include <vector>

// One part of a multipart/form-data body, in the order it arrived.
struct FormPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// The first part of that name, or null.
const FormPart* findPart(const std::vector<FormPart>& parts, const std::string& name);
