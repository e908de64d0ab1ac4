// The parted reader against the whole-text parse: both accept the same texts, the parts are
// exactly the section's child elements of the whole parse, and the outline is the rest of it.
// The section is the name of the root's first child element when the whole parse has one, so
// that any nested text has parts; "entities" otherwise.
#include "foundation/XmlFile.h"

// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string printed(const rapidxml::xml_node<>& node)
{
    std::string text;
    rapidxml::print(std::back_inserter(text), node, rapidxml::print_no_indenting);
    return text;
}

// Every node at the document's top, from the first on.
std::string printedFrom(const rapidxml::xml_node<>* first)
{
    std::string text;
    for (const rapidxml::xml_node<>* node = first; node; node = node->next_sibling())
        text += printed(*node) + '\n';
    return text;
}

[[noreturn]] void disagree(const char* what)
{
    std::fprintf(stderr, "the parted reader and the whole parse disagree: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    XmlDocument whole;
    const bool wholeRead = parseXmlBytes(bytes, whole, "whole");
    std::string section = "entities";
    rapidxml::xml_node<>* root = whole.doc.first_node();
    if (const rapidxml::xml_node<>* first = root ? root->first_node() : nullptr) {
        while (first && first->type() != rapidxml::node_element)
            first = first->next_sibling();
        if (first)
            section.assign(first->name(), first->name_size());
    }

    XmlPartedDocument parted;
    const bool partedRead = parted.parse(bytes, section.c_str(), "parted");
    if (partedRead != wholeRead)
        disagree(partedRead ? "only the parted reader reads the text" : "only the whole parse reads the text");
    if (!wholeRead)
        return 0;

    std::vector<std::string> wholeParts;
    if (rapidxml::xml_node<>* held = root ? root->first_node(section.c_str()) : nullptr) {
        for (rapidxml::xml_node<>* child = held->first_node(); child;) {
            rapidxml::xml_node<>* next = child->next_sibling();
            if (child->type() == rapidxml::node_element) {
                wholeParts.push_back(printed(*child));
                held->remove_node(child);
            }
            child = next;
        }
    }
    if (parted.partCount() != wholeParts.size())
        disagree("the number of parts");
    for (std::size_t i = 0; i < parted.partCount(); ++i) {
        const rapidxml::xml_node<>* part = parted.part(i);
        if (!part || printed(*part) != wholeParts[i])
            disagree("a part");
    }
    if (printedFrom(parted.root()) != printedFrom(whole.doc.first_node()))
        disagree("the outline");
    return 0;
}
