#include "foundation/RequestResult.h"

#include "foundation/XmlFile.h"

namespace {

// A server's error page that happens to be well-formed (XHTML) is no reply of the service.
bool isHtmlPage(const rapidxml::xml_node<>* root)
{
    return QByteArray(root->name(), static_cast<int>(root->name_size())).toLower() == "html";
}

} // namespace

RequestResult* RequestResult::parse(const QByteArray& body)
{
    auto* result = new RequestResult;
    XmlDocument document;
    if (parseXmlBytes(body, document, "web service reply") && document.root() && !isHtmlPage(document.root())) {
        result->loadXml(document.root());
    } else {
        result->errorMessage = QStringLiteral("服务器的回复无法识别");
    }
    return result;
}
