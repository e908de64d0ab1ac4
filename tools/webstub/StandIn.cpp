#include "StandIn.h"

#include "Pictures.h"
#include "RequestBody.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>
#include <memory>
#include <QXmlStreamReader>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <thread>

namespace {

const char* const kXml = "text/xml; charset=utf-8";
const char* const kText = "text/plain; charset=utf-8";
const char* const kHtml = "text/html; charset=utf-8";

std::string xmlAttribute(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

std::string resultXml(bool success, const std::string& notice, const std::string& errorMessage)
{
    return "<result isSuccess=\"" + std::string(success ? "1" : "0") + "\" notice=\"" + xmlAttribute(notice)
        + "\" errorMessage=\"" + xmlAttribute(errorMessage) + "\"/>";
}

std::string htmlPage(const std::string& title, const std::string& text)
{
    // Like the error pages of real servers, not well-formed XML (the meta tag stays open).
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body><h1>"
        + title + "</h1><p>" + text + "</p></body></html>\n";
}

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The server library gives a handler no socket, so the connection of a request is found
// among the process's sockets by its two ports and shut down: the client sees the connection
// end without a byte of reply.
void closeConnectionOf(const httplib::Request& request)
{
    const QStringList fds = QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
            || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

} // namespace

bool StandIn::isLoopback(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

bool StandIn::start(const Options& startOptions)
{
    options = startOptions;
    if (!isLoopback(options.host)) {
        std::fprintf(stderr, "refusing to listen on %s: the stand-in serves loopback only\n", options.host.c_str());
        return false;
    }
    if (!models.open(options.dataFolder)) {
        std::fprintf(stderr, "cannot use the data folder %s\n", qPrintable(options.dataFolder));
        return false;
    }
    if (!log.open(options.logPath)) {
        std::fprintf(stderr, "cannot open the request log %s\n", qPrintable(options.logPath));
        return false;
    }
    if (!options.scenarioPath.isEmpty()) {
        QFile file(options.scenarioPath);
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !Scenario::fromJson(file.readAll(), scenario, error)) {
            std::fprintf(stderr, "cannot read the scenario %s: %s\n", qPrintable(options.scenarioPath),
                         qPrintable(error.isEmpty() ? file.errorString() : error));
            return false;
        }
        if (!seed(scenario.models)) {
            std::fprintf(stderr, "cannot store the scenario's models\n");
            return false;
        }
    }

    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response, std::string(), {});
    });
    server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
        RequestBody body(server.bodyBudget());
        // A body cut short or not a well-formed form still reaches the endpoint, which says
        // what it misses; only one too large to keep, or one with no room left, is refused.
        if (!body.read(request, response, reader) && body.tooLarge) {
            response.status = 413;
            response.set_content("the request is larger than the stand-in takes", kText);
            return;
        }
        if (body.overBudget) {
            response.status = 503;
            response.set_header("Retry-After", "1");
            response.set_content("the stand-in holds as many uploads as it takes at once; try again", kText);
            return;
        }
        handle(request, response, body.text, body.parts);
    });

    boundPort = server.bindPort(options.host, options.port);
    if (boundPort <= 0) {
        std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return false;
    }
    return true;
}

void StandIn::run()
{
    server.listen_after_bind();
}

void StandIn::handle(const httplib::Request& request, httplib::Response& response, const std::string& body,
                     const std::vector<FormPart>& parts)
{
    if (control(request, response, body))
        return;
    log.write(request, parts);
    // Looked up once: the scenario may change while a delayed request waits.
    const Fault fault = faultFor(request.path);
    if (!applyFault(fault, request, response)) {
        endpoint(request, response, parts);
        reshape(fault, response);
    }
}

bool StandIn::seed(const std::vector<SeedModel>& seeds)
{
    for (const SeedModel& seedModel : seeds) {
        SharedModels::Model model;
        model.title = seedModel.title;
        model.symbolUrl = seedModel.symbolUrl;
        if (models.add(model, seedModel.zip.toStdString(), seedModel.thumb0.toStdString(),
                       seedModel.thumb1.toStdString())
            == 0)
            return false;
    }
    return true;
}

void StandIn::reshape(const Fault& fault, httplib::Response& response)
{
    auto body = std::make_shared<std::string>(response.body);
    const std::string type = response.get_header_value("Content-Type");
    switch (fault.kind) {
    case Fault::CutBody:
        response.body = body->substr(0, static_cast<size_t>(fault.bytes));
        return;
    case Fault::LengthAboveBody:
        // Returning false after the body ends the connection short of the declared length.
        response.body.clear();
        response.set_content_provider(body->size() + 1000, type,
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset < body->size())
                                              sink.write(body->data() + offset, body->size() - offset);
                                          return offset < body->size();
                                      });
        return;
    case Fault::Trickle: {
        const auto perSecond = static_cast<size_t>(fault.bytes);
        response.body.clear();
        response.set_content_provider(body->size(), type,
                                      [body, perSecond](size_t offset, size_t, httplib::DataSink& sink) {
                                          // Tenths of a second, so that a client that leaves is
                                          // noticed soon.
                                          const size_t step = std::max<size_t>(1, perSecond / 10);
                                          std::this_thread::sleep_for(
                                              std::chrono::milliseconds(1000 * step / perSecond));
                                          if (!sink.is_writable())
                                              return false;
                                          return sink.write(body->data() + offset,
                                                            std::min(step, body->size() - offset));
                                      });
        return;
    }
    default:
        return;
    }
}

bool StandIn::control(const httplib::Request& request, httplib::Response& response, const std::string& body)
{
    if (request.path.rfind("/__ctl/", 0) != 0)
        return false;
    if (request.path == "/__ctl/scenario" || request.path == "/__ctl/reset") {
        Scenario next;
        QString error;
        if (request.path == "/__ctl/scenario"
            && !Scenario::fromJson(QByteArray::fromStdString(body), next, error)) {
            response.status = 400;
            response.set_content(error.toStdString(), kText);
            return true;
        }
        std::lock_guard<std::mutex> lock(scenarioMutex);
        scenario = next;
        pollsSinceQr = 0;
        if (!seed(next.models)) {
            response.status = 500;
            response.set_content("cannot store the models", kText);
            return true;
        }
        response.set_content("ok", kText);
    } else if (request.path == "/__ctl/seed") {
        SeedModel model;
        QString error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body));
        if (!document.isObject() || !SeedModel::fromJson(document.object(), model, error) || !seed({model})) {
            response.status = 400;
            response.set_content(error.isEmpty() ? std::string("not a model") : error.toStdString(), kText);
            return true;
        }
        response.set_content("ok", kText);
    } else {
        response.status = 404;
        response.set_content(htmlPage("404 Not Found", "no such control"), kHtml);
    }
    return true;
}

Fault StandIn::faultFor(const std::string& path)
{
    std::lock_guard<std::mutex> lock(scenarioMutex);
    const auto found = scenario.faults.find(QString::fromStdString(path));
    return found == scenario.faults.end() ? Fault() : found->second;
}

bool StandIn::applyFault(const Fault& fault, const httplib::Request& request, httplib::Response& response)
{
    switch (fault.kind) {
    case Fault::None:
        return false;
    case Fault::Delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        return false;
    case Fault::NotFound:
        response.status = 404;
        response.set_content(htmlPage("404 Not Found", "The resource cannot be found."), kHtml);
        return true;
    case Fault::ServerError:
        response.status = 500;
        return true;
    case Fault::RedirectToOk:
        response.set_redirect("/__redirect/target");
        response.set_content("first redirect", kText);
        return true;
    case Fault::RedirectTwice:
        response.set_redirect("/__redirect/again");
        response.set_content("first redirect", kText);
        return true;
    case Fault::RedirectNowhere:
        response.status = 302;
        response.set_content("redirect without a location", kText);
        return true;
    case Fault::MalformedXml:
        response.set_content("<result isSuccess=\"1\" notice=\"", kXml);
        return true;
    case Fault::EmptyBody:
        response.status = 200;
        return true;
    case Fault::CloseConnection:
        closeConnectionOf(request);
        return true;
    }
    return false;
}

void StandIn::endpoint(const httplib::Request& request, httplib::Response& response, const std::vector<FormPart>& parts)
{
    const std::string& path = request.path;
    if (path == "/v2/get_version.ashx") {
        response.set_content(version(), kText);
    } else if (path == "/v2/get_login_qr.ashx") {
        loginQr(request, response);
    } else if (path == "/v2/get_auth_data.ashx") {
        loginState(request, response);
    } else if (path == "/v2/logout.ashx" || path == "/v2/download_log_score.ashx") {
        response.set_content("ok", kText);
    } else if (path == "/v2/feedback.ashx" && request.method == "POST") {
        feedback(response, parts);
    } else if (path == "/v2/upload_shared_res.ashx" && request.method == "POST") {
        upload(response, parts);
    } else if (path == "/v2/get_shared_model_info.ashx") {
        response.set_content(
            models.listXml(QString::fromStdString(request.get_param_value("symbolUrl"))), kXml);
    } else if (path.rfind("/v2/shared/", 0) == 0) {
        sharedFile(request, response);
    } else if (path == "/v2/share_argreement.htm") {
        response.set_content(htmlPage("设计素材共享协议", "分享的模型可供其他用户下载使用。"), kHtml);
    } else if (path == "/v2/ad.png") {
        response.set_content(adImagePng(), "image/png");
    } else if (path == "/v2/ad.htm") {
        response.set_content(htmlPage("Domivo", "广告页面"), kHtml);
    } else if (path == "/__redirect/target") {
        response.set_content("redirect target", kText);
    } else if (path == "/__redirect/again") {
        response.set_redirect("/__redirect/target");
        response.set_content("second redirect", kText);
    } else {
        response.status = 404;
        response.set_content(htmlPage("404 Not Found", "The resource cannot be found."), kHtml);
    }
}

void StandIn::loginQr(const httplib::Request& request, httplib::Response& response)
{
    bool png = false;
    {
        std::lock_guard<std::mutex> lock(scenarioMutex);
        png = scenario.qrPng;
        pollsSinceQr = 0;
    }
    if (png)
        response.set_content(qrCodePng(baseUrl(request) + "/v2/login?usingId=" + request.get_param_value("usingId")),
                             "image/png");
    else
        response.set_content("auto", kText);
}

void StandIn::loginState(const httplib::Request& request, httplib::Response& response)
{
    bool waiting = false;
    bool ad = false;
    {
        std::lock_guard<std::mutex> lock(scenarioMutex);
        waiting = pollsSinceQr < scenario.waitingPolls;
        if (waiting)
            ++pollsSinceQr;
        ad = scenario.ad;
    }
    if (waiting) {
        response.set_content("<auth State=\"waiting\"/>", kXml);
        return;
    }
    const std::string base = baseUrl(request);
    const std::string adImage = ad ? base + "/v2/ad.png" : std::string();
    const std::string adUrl = ad ? base + "/v2/ad.htm" : std::string();
    response.set_content("<auth State=\"success\" adImage=\"" + xmlAttribute(adImage) + "\" adUrl=\""
                             + xmlAttribute(adUrl) + "\"/>",
                         kXml);
}

void StandIn::feedback(httplib::Response& response, const std::vector<FormPart>& parts)
{
    const FormPart* content = findPart(parts, "content");
    if (!content || content->content.empty() || !findPart(parts, "usingId")) {
        response.set_content(resultXml(false, "", "反馈内容不能为空"), kXml);
        return;
    }
    response.set_content(resultXml(true, "感谢您的反馈，我们会尽快处理", ""), kXml);
}

void StandIn::upload(httplib::Response& response, const std::vector<FormPart>& parts)
{
    for (const char* name : {"title", "usingId", "symbolUrl", "resZip", "thumb0", "thumb1"}) {
        if (!findPart(parts, name)) {
            response.set_content(resultXml(false, "", std::string("上传的内容不完整：缺少") + name), kXml);
            return;
        }
    }
    bool refuse = false;
    {
        std::lock_guard<std::mutex> lock(scenarioMutex);
        refuse = scenario.refuseUploads;
    }
    if (refuse) {
        response.set_content(resultXml(false, "", "分享功能暂停使用，请稍后再试"), kXml);
        return;
    }
    const std::string& zip = findPart(parts, "resZip")->content;
    if (zip.rfind("PK\x03\x04", 0) != 0 && zip.rfind("PK\x05\x06", 0) != 0) {
        response.set_content(resultXml(false, "", "上传的模型包不是zip文件"), kXml);
        return;
    }
    SharedModels::Model model;
    model.title = QString::fromStdString(findPart(parts, "title")->content);
    model.usingId = QString::fromStdString(findPart(parts, "usingId")->content);
    model.symbolUrl = QString::fromStdString(findPart(parts, "symbolUrl")->content);
    const int id = models.add(model, findPart(parts, "resZip")->content, findPart(parts, "thumb0")->content,
                              findPart(parts, "thumb1")->content);
    if (id == 0)
        response.set_content(resultXml(false, "", "服务器无法保存模型，请稍后再试"), kXml);
    else
        response.set_content(resultXml(true, "模型分享成功", ""), kXml);
}

void StandIn::sharedFile(const httplib::Request& request, httplib::Response& response)
{
    static const std::regex pattern(R"(/v2/shared/([0-9]{1,9})/model(_thumb0\.png|_thumb1\.png|\.zip))");
    std::smatch match;
    std::string bytes;
    if (std::regex_match(request.path, match, pattern) && models.file(std::stoi(match[1]), match[2], bytes)) {
        response.set_content(bytes, match[2] == ".zip" ? "application/zip" : "image/png");
        return;
    }
    response.status = 404;
    response.set_content(htmlPage("404 Not Found", "The resource cannot be found."), kHtml);
}

std::string StandIn::version()
{
    {
        std::lock_guard<std::mutex> lock(scenarioMutex);
        if (!scenario.version.isEmpty())
            return scenario.version.toStdString();
    }
    QFile file(options.programFolder + "/fversion.dat");
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                return reader.attributes().value("TotalVersion").toString().toStdString();
        }
    }
    return "0";
}

std::string StandIn::baseUrl(const httplib::Request& request)
{
    return "http://" + request.get_header_value("Host");
}
