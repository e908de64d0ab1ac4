#pragma once

#include "foundation/EntityBase.h"

#include <QByteArray>
#include <QString>

// The answer of the web service's feedback and upload endpoints: one XML element whose
// attributes say whether the request was accepted and what to tell the user.
class RequestResult : public EntityBase {
    REFLECTED_CLASS(RequestResult, 33)

    static void declareFields(ClassDefinitionBase& definition)
    {
        definition.addBoolField("isSuccess", &RequestResult::isSuccess);
        definition.addStringField("notice", &RequestResult::notice);
        definition.addStringField("errorMessage", &RequestResult::errorMessage);
    }

    // A new record read from the attributes of the body's first element, whatever its name.
    // A body that holds no element, is not well-formed, or is an HTML page gives a failed
    // record that says the reply was not understood. The caller ends the record with destroy().
    static RequestResult* parse(const QByteArray& body);
    static RequestResult* fromReply(QByteArray body) { return parse(body); }

    bool isSuccess = false;
    QString notice;
    QString errorMessage;
};
