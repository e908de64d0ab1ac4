#include "web/HttpTransport.h"

#include "web/WebHost.h"

#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <curl/curl.h>
#include <memory>

namespace {

const char* const kUserAgent = "domivo/2.0";

std::atomic<long> connectSeconds{HttpTimeouts().connectSeconds};
std::atomic<long> lowSpeedSeconds{HttpTimeouts().lowSpeedSeconds};

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// The URL in the local 8-bit encoding, with the bytes that libcurl refuses in a URL (blanks,
// controls, non-ASCII) percent-encoded; everything else, "%" included, stays as it is.
QByteArray urlBytes(const QString& url)
{
    const QByteArray local = url.toLocal8Bit();
    QByteArray out;
    out.reserve(local.size());
    for (char c : local) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || std::strchr("\"<>\\^`{|}", c)) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// A request made on a worker thread whose interruption was asked for ends at the next
// progress report, so that a user's cancel or a closing dialog does not wait for the server.
int abortWhenInterrupted(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return QThread::currentThread()->isInterruptionRequested() ? 1 : 0;
}

// A handle with what every request shares: "http://" only, the reply sink and its cap, no
// signals (requests run on two threads and the time-outs would otherwise use alarms) and the
// time-outs. Both protocol lists are set: the first request and any redirect, whether
// libcurl or this transport follows it, stay on plain HTTP.
EasyHandle newHandle(ReplySink* sink)
{
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        std::fprintf(stderr, "curl_easy_init() failed\n");
        return handle;
    }
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, httpWriteCallback);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, sink);
    // A declared length beyond the cap is refused before any of the body arrives.
    curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink->maxBytes));
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, connectSeconds.load());
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds.load());
    curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, abortWhenInterrupted);
    return handle;
}

// Runs the transfer and says on standard error why it failed, if it did. A reply beyond its
// cap leaves nothing of itself in the body.
CURLcode runTransfer(CURL* handle, ReplySink& sink)
{
    char detail[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        const char* url = nullptr;
        curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url);
        url = url ? url : "";
        // libcurl gives one code both for an address of another scheme and for a server at an
        // http:// address that answered in another protocol, with no status line at all.
        if (qstrnicmp(url, "http://", 7) == 0)
            std::fprintf(stderr, "Refused: the server at %s answered with no HTTP reply (%s).\n", url, detail);
        else
            std::fprintf(stderr, "Refused: %s is not an http:// address.\n", url);
    } else if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        std::fprintf(stderr, "Refused: the reply is larger than %lld bytes.\n", static_cast<long long>(sink.maxBytes));
        sink.body->clear();
    } else if (code != CURLE_OK) {
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
    }
    return code;
}

long responseCode(CURL* handle)
{
    long status = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return 0;
    return status;
}

// Only a 2xx status answers the request: an error page, a 500 without a body or a status
// the service never sends is no reply, whatever its body holds.
bool answered(CURL* handle)
{
    const long status = responseCode(handle);
    if (status / 100 == 2)
        return true;
    std::fprintf(stderr, "Refused: the reply has the HTTP status %ld.\n", status);
    return false;
}

// The GET exchange, following one redirect by hand; returns whether it failed. A second
// redirect arrives as a failure with its own body.
bool getWithOneRedirect(CURL* handle, ReplySink& sink, QByteArray& location)
{
    if (runTransfer(handle, sink) != CURLE_OK)
        return true;
    if (responseCode(handle) / 100 != 3) {
        std::fprintf(stderr, "Not a redirect.\n");
        std::printf("%lu bytes retrieved\n", static_cast<unsigned long>(sink.body->size()));
        return !answered(handle);
    }
    const char* target = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target) {
        // A redirect that leads nowhere still answers, so that a caller waiting for a reply
        // is not left waiting for good.
        std::fprintf(stderr, "Redirect without a location.\n");
        return true;
    }
    location = target;
    curl_easy_setopt(handle, CURLOPT_URL, location.constData());
    sink.body->clear();
    const CURLcode code = runTransfer(handle, sink);
    if (code == CURLE_UNSUPPORTED_PROTOCOL)
        location.clear(); // not followed
    return code != CURLE_OK || !answered(handle);
}

} // namespace

void initHttp()
{
    curl_global_init(CURL_GLOBAL_ALL);
}

std::size_t httpWriteCallback(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* sink = static_cast<ReplySink*>(target);
    const std::size_t bytes = size * count;
    if (bytes > static_cast<std::size_t>(sink->maxBytes - sink->body->size())) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, static_cast<int>(bytes));
    return bytes;
}

HttpTimeouts httpTimeouts()
{
    return {connectSeconds.load(), lowSpeedSeconds.load()};
}

void setHttpTimeouts(const HttpTimeouts& timeouts)
{
    connectSeconds = timeouts.connectSeconds;
    lowSpeedSeconds = timeouts.lowSpeedSeconds;
}

QString encodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void httpGet(const QString& path, const ReplyHandler& onReply, bool absoluteUrl, qint64 maxBytes)
{
    QByteArray body;
    QByteArray location;
    bool isError = true;
    {
        ReplySink sink{&body, maxBytes};
        if (EasyHandle handle = newHandle(&sink)) {
            const QByteArray url = urlBytes(absoluteUrl ? path : webServiceUrl(path));
            curl_easy_setopt(handle.get(), CURLOPT_URL, url.constData());
            curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, kUserAgent);
            isError = getWithOneRedirect(handle.get(), sink, location);
        }
    }
    onReply(body, isError);
    if (!location.isEmpty())
        std::printf("Redirected to: %s\n", location.constData());
}

void httpGetUrl(const QString& url, const BodyHandler& onReply)
{
    httpGet(url, [&onReply](QByteArray body, bool isError) {
        if (!isError)
            onReply(body);
    }, true);
}

HttpPostForm::HttpPostForm(const QString& path) : path(path) {}

void HttpPostForm::addField(const QString& name, const QString& value)
{
    fields[name.toUtf8().toStdString()] = value.toUtf8().toStdString();
}

void HttpPostForm::addFile(const QString& name, const QByteArray& bytes)
{
    files[name.toUtf8().toStdString()] = bytes;
}

QByteArray HttpPostForm::perform()
{
    QByteArray body;
    ReplySink sink{&body, kMaxTextReplyBytes};
    EasyHandle handle = newHandle(&sink);
    if (!handle)
        return body;
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(handle.get()));
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.data(), value.size());
    }
    for (const auto& [name, bytes] : files) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        curl_mime_filename(part, "unnamed.bin");
        curl_mime_type(part, "application/octet-stream");
    }
    const QByteArray url = urlBytes(webServiceUrl(path));
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(handle.get(), CURLOPT_MIMEPOST, mime.get());
    if (runTransfer(handle.get(), sink) != CURLE_OK)
        return body;
    if (!answered(handle.get()))
        return {};
    std::printf("upload success: response %s\n", body.constData());
    return body;
}
