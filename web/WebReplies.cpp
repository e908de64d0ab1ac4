#include "web/WebReplies.h"

#include "foundation/XmlFile.h"

#include <QRegularExpression>

namespace {

// The attribute's text; a missing one gives the empty text and clears present.
QString attribute(const rapidxml::xml_node<>* element, const char* name, bool& present)
{
    const rapidxml::xml_attribute<>* found = element->first_attribute(name);
    present = present && found;
    return found ? QString::fromUtf8(found->value(), static_cast<int>(found->value_size())) : QString();
}

// The first element of the body, parsed into document; null when the body is no XML or
// holds no element.
const rapidxml::xml_node<>* rootElement(const QByteArray& body, XmlDocument& document, const char* source)
{
    return parseXmlBytes(body, document, source) ? document.root() : nullptr;
}

// A path below the service root that names a file and nothing else: no query, fragment or
// step out of the folder.
bool isServicePath(const QString& path)
{
    return path.startsWith('/') && !path.contains('?') && !path.contains('#') && !path.contains("..");
}

} // namespace

bool readVersionNumber(const QString& text, qlonglong& number)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*\\d{1,18}\\s*$"));
    if (!decimal.match(text).hasMatch())
        return false;
    number = text.trimmed().toLongLong();
    return true;
}

LoginState readLoginState(const QByteArray& body)
{
    LoginState reply;
    XmlDocument document;
    const rapidxml::xml_node<>* root = rootElement(body, document, "login state reply");
    if (!root || !root->first_attribute("State"))
        return reply;
    bool present = true;
    reply.readable = true;
    reply.state = attribute(root, "State", present);
    if (reply.state == QLatin1String("success")) {
        reply.adImage = attribute(root, "adImage", present);
        reply.adUrl = attribute(root, "adUrl", present);
    }
    return reply;
}

SharedModelList readSharedModelList(const QByteArray& body)
{
    SharedModelList list;
    XmlDocument document;
    const rapidxml::xml_node<>* root = rootElement(body, document, "shared model list");
    if (!root)
        return list;
    list.readable = true;
    for (const rapidxml::xml_node<>* child = root->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        bool complete = true;
        SharedModelListing model{attribute(child, "title", complete), attribute(child, "filePath", complete),
                                 attribute(child, "id", complete)};
        if (complete && isServicePath(model.filePath))
            list.models.push_back(std::move(model));
        else
            ++list.skipped;
    }
    return list;
}
