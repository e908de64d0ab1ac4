#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

// The program's only way to the network: blocking requests to the web service over plain
// HTTP. The calling thread waits until the exchange ends; handlers run inside the call. The
// windows make them through web/WebCall.h, on a worker thread.
// Requests and the redirect they may follow go to "http://" addresses only: a reply cannot
// lead the program to a local file or to another protocol.

// The reply body and whether the exchange failed (transport failure, an address that is not
// "http://", a reply beyond its size cap, a status outside 2xx, or a redirect that did not
// end in a 2xx reply).
using ReplyHandler = std::function<void(QByteArray body, bool isError)>;
// The body of a reply that arrived.
using BodyHandler = std::function<void(QByteArray body)>;

// Global set-up of the HTTP library; the first statement of main, before any thread exists.
void initHttp();

// How many bytes a reply may bring, by what it is for. A reply that passes its cap ends the
// transfer at once and is a failure with an empty body: the service decides how much it
// sends, the program how much it takes.
// The version, the login state, the XML answers and the shared model list.
constexpr qint64 kMaxTextReplyBytes = qint64(1) << 20;
// The login code, the advertising picture and the shared models' thumbnails: PNGs of at most
// kMaxWebPictureSide pixels a side (widgets/BoundedPicture.h) stay well below.
constexpr qint64 kMaxPictureReplyBytes = qint64(8) << 20;

// Blocking GET of the service URL of path (webServiceUrl), or of path itself as a whole URL
// when absoluteUrl is set, with the user agent "domivo/2.0", taking at most maxBytes of
// reply. One redirect is followed by hand. Calls onReply exactly once before it returns.
void httpGet(const QString& path, const ReplyHandler& onReply, bool absoluteUrl = false,
             qint64 maxBytes = kMaxTextReplyBytes);
// httpGet of an absolute URL whose handler sees only replies that did not fail.
void httpGetUrl(const QString& url, const BodyHandler& onReply);

// A value to append to a query ("?name=" + encodeQueryValue(value)): UTF-8, percent-encoded
// so that blanks, "&", "#", braces and non-ASCII text reach the service unchanged.
QString encodeQueryValue(const QString& value);

// Where a transfer's reply goes: the bytes so far and how many it may take.
struct ReplySink {
    QByteArray* body = nullptr;
    qint64 maxBytes = kMaxTextReplyBytes;
    // Set once the reply passed maxBytes.
    bool overflowed = false;
};

// The write callback of every transfer: appends the bytes to the ReplySink target; takes
// none of them, which ends the transfer, when they would pass its cap.
std::size_t httpWriteCallback(char* data, std::size_t size, std::size_t count, void* target);

// A silent server must not hold the program for good: a connection that is not made within
// connectSeconds, or a transfer during which fewer than one byte a second arrives over
// lowSpeedSeconds, ends as a transport failure.
struct HttpTimeouts {
    long connectSeconds = 10;
    long lowSpeedSeconds = 30;
};
HttpTimeouts httpTimeouts();
// Tests shorten the time-outs; applies to requests that start afterwards.
void setHttpTimeouts(const HttpTimeouts& timeouts);

// One multipart POST to the web service, owned by its caller.
class HttpPostForm {
public:
    explicit HttpPostForm(const QString& path);

    // Stores the value under the name (both as UTF-8), replacing an earlier value.
    void addField(const QString& name, const QString& value);
    // Stores the bytes as the file part of that name, replacing earlier bytes.
    void addFile(const QString& name, const QByteArray& bytes);

    // Sends the fields in ascending name order, then the files in ascending name order (each
    // named "unnamed.bin", type "application/octet-stream"), and returns the reply body:
    // what arrived, empty when the connection failed, the status is outside 2xx or the reply
    // passed kMaxTextReplyBytes (the answers are small XML records). Each call sends the
    // current maps anew.
    QByteArray perform();

    QString path;
    std::map<std::string, std::string> fields;
    std::map<std::string, QByteArray> files;
};
