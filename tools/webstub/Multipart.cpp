#include "Multipart.h"

const FormPart* findPart(const std::vector<FormPart>& parts, const std::string& name)
{
    for (const FormPart& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}
