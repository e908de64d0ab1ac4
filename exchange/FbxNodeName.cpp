/*
 * Turns colons and spaces into underscores, so "a:b" and "a b" end up equal.
 */
#include "exchange/FbxNodeName.h"

#include <algorithm>

std::string sanitizeFbxNodeName(std::string name)
{
    std::replace(name.begin(), name.end(), ':', '_');
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}
