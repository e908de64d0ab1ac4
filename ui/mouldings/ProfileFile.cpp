/*
 * Turns a profile curve into XML text and back through rapidxml, and moves that text to and from
 * disk. Reading checks the bytes, the parse and the root element in turn, and makes a curve only
 * once all three have passed.
 */
#include "ui/mouldings/ProfileFile.h"

#include "document/mouldings/BezierCurveLine2d.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"

#include <cstring>
#include <rapidxml_print.hpp>
#include <iterator>
#include <string>

QByteArray profileText(BezierCurveLine2d& curve)
{
    rapidxml::xml_document<> document;
    document.append_node(curve.saveXml(document));
    // The text is copied out of the document, so the result does not depend on the document's
    // nodes, which end with this call.
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    return QByteArray::fromStdString(text);
}

BezierCurveLine2d* readProfileFile(const QString& path)
{
    // Held in a local so that the pointer given to the log calls stays valid throughout.
    const QByteArray name = path.toLocal8Bit();
    QByteArray bytes = readFileBytes(path);
    if (bytes.isEmpty()) {
        writeLog("profile file %s is missing or empty", name.constData());
        return nullptr;
    }
    XmlDocument document;
    if (!parseXmlBytes(std::move(bytes), document, name.constData()))
        return nullptr;
    // Only a curve is read: any other element would be made as whatever class it names.
    rapidxml::xml_node<>* root = document.root();
    if (!root || std::strcmp(root->name(), BezierCurveLine2d::staticClassName()) != 0
        || !root->first_node("points")) {
        writeLog("profile file %s holds no %s with its points", name.constData(),
                 BezierCurveLine2d::staticClassName());
        return nullptr;
    }
    // Allocated after the last check, so the early returns have nothing to free.
    auto* curve = new BezierCurveLine2d;
    curve->loadXml(root);
    return curve;
}

bool writeProfileFile(BezierCurveLine2d& curve, const QString& path)
{
    if (writeFileBytes(profileText(curve), path))
        return true;
    writeLog("profile file %s could not be written", path.toLocal8Bit().constData());
    return false;
}
