#pragma once

#include "web/HttpTransport.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;
class QWidget;

// How long a request may run before the busy box with its "取消" button appears.
constexpr int kBusyBoxDelayMs = 500;

// Runs a blocking request on a worker thread while the GUI thread keeps serving its timers
// and painting, without taking user input. After kBusyBoxDelayMs a modal busy box offers
// "取消", which interrupts the worker: the transport then ends the request at once. Returns
// true when the request ran to its end, false when it was cancelled.
bool runWebCall(const std::function<void()>& request);

// httpGet through runWebCall, taking at most maxBytes of reply; onReply then runs on the GUI
// thread, unless the user cancelled or the receiver (when one is given) was destroyed during
// the wait. Returns whether onReply ran.
bool webGet(const QObject* receiver, const QString& path, const ReplyHandler& onReply,
            qint64 maxBytes = kMaxTextReplyBytes);

// HttpPostForm::perform through runWebCall; onReply as for webGet.
bool webPost(const QObject* receiver, HttpPostForm& form, const std::function<void(QByteArray)>& onReply);
