#pragma once

#include <QByteArray>

class QWidget;

// Shows the web service's answer to a form: an information box with its notice when it was
// accepted, else a critical box with its error message; empty titles, one Ok button, modal
// on parent. A reply that cannot be read shows a critical box that says so. The texts come
// from the service and are shown as plain text.
void showRequestResult(QWidget* parent, const QByteArray& reply);
