#include "web/RequestResultBox.h"

#include "foundation/RequestResult.h"

#include <QMessageBox>

void showRequestResult(QWidget* parent, const QByteArray& reply)
{
    RequestResult* result = RequestResult::fromReply(reply);
    if (result->isSuccess)
        QMessageBox::information(parent, QString(), result->notice, QMessageBox::Ok);
    else
        QMessageBox::critical(parent, QString(), result->errorMessage, QMessageBox::Ok);
    result->destroy();
}
