#include "foundation/RequestResult.h"

#include "foundation/XmlFile.h"

RequestResult* RequestResult::parse(const QByteArray& body)
{
    auto* result = new RequestResult;
    XmlDocument document;
    if (parseXmlBytes(body, document, "web service reply") && document.root()) {
        result->loadXml(document.root());
    } else {
        result->errorMessage = QStringLiteral("服务器的回复无法识别");
    }
    return result;
}
