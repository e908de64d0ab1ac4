/*
 * Parses a reply into a RequestResult, picks icon and text by its success flag, and destroys the
 * result once the box has used it.
 */
#include "web/RequestResultBox.h"

#include "foundation/RequestResult.h"
#include "widgets/PlainText.h"

void showRequestResult(QWidget* parent, const QByteArray& reply)
{
    RequestResult* result = RequestResult::fromReply(reply);
    if (result->isSuccess)
        showPlainMessage(parent, QMessageBox::Information, QString(), result->notice);
    else
        showPlainMessage(parent, QMessageBox::Critical, QString(), result->errorMessage);
    result->destroy();
}
