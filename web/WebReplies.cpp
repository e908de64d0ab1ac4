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
    if (!parseXmlBytes(body, document, "login state reply") || !document.root())
        return reply;
    const rapidxml::xml_node<>* root = document.root();
    reply.readable = true;
    reply.state = attribute(root, "State", reply.readable);
    if (reply.readable && reply.state == QLatin1String("success")) {
        bool present = true;
        reply.adImage = attribute(root, "adImage", present);
        reply.adUrl = attribute(root, "adUrl", present);
    }
    return reply;
}

SharedModelList readSharedModelList(const QByteArray& body)
{
    SharedModelList list;
    XmlDocument document;
    if (!parseXmlBytes(body, document, "shared model list") || !document.root())
        return list;
    list.readable = true;
    for (const rapidxml::xml_node<>* child = document.root()->first_node(); child; child = child->next_sibling()) {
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
