/*
 * Reads and writes the list of help pages as XML with rapidxml, leaving the content of a single
 * page to HelpPage's own loadXml and saveXml.
 */
#include "ui/HelpPageIndex.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"

#include <iterator>
#include <rapidxml_print.hpp>
#include <string>

void loadHelpPageIndex(HelpPageList& pages, const QString& path)
{
    XmlDocument document;
    const std::string source = path.toLocal8Bit().toStdString();
    // Nothing has been appended yet at this point, so a file that fails here leaves the caller's
    // list as it was.
    if (!parseXmlBytes(readFileBytes(path), document, source.c_str()) || !document.root())
        return;
    for (rapidxml::xml_node<>* element = document.root()->first_node(); element;
         element = element->next_sibling()) {
        // Siblings can also be text or other nodes that hold no page.
        if (element->type() != rapidxml::node_element)
            continue;
        HelpPagePtr page(new HelpPage);
        page->loadXml(element);
        pages.push_back(std::move(page));
    }
}

bool saveHelpPageIndex(const HelpPageList& pages, const QString& path)
{
    rapidxml::xml_document<> document;
    const std::string rootName = std::string(HelpPage::staticClassName()) + "s";
    rapidxml::xml_node<>* root =
        document.allocate_node(rapidxml::node_element, document.allocate_string(rootName.c_str()));
    document.append_node(root);
    for (const HelpPagePtr& page : pages)
        root->append_node(page->saveXml(document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    if (writeFileBytes(QByteArray::fromStdString(text), path))
        return true;
    writeLog("help: could not write the page index %s", path.toLocal8Bit().constData());
    return false;
}
