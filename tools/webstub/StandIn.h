#pragma once

#include "BoundedServer.h"
#include "Multipart.h"
#include "RequestLog.h"
#include "Scenario.h"
#include "SharedModels.h"

#include <mutex>

// The stand-in web service: the program's endpoints under "/v2", the switches of the current
// scenario, and the control requests under "/__ctl/" that change the scenario while it runs.
class StandIn {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 18731;
        QString dataFolder;
        QString logPath;
        QString scenarioPath;
        // Where the program's "fversion.dat" is looked for.
        QString programFolder;
    };

    // Refuses every host but a loopback one.
    static bool isLoopback(const std::string& host);

    // Sets everything up and binds; false with the reason on standard error.
    bool start(const Options& options);
    // The bound port (the system's choice when the options asked for port 0).
    int port() const { return boundPort; }
    // Serves until the process ends.
    void run();

private:
    void handle(const httplib::Request& request, httplib::Response& response, const std::string& body,
                const std::vector<FormPart>& parts);
    bool control(const httplib::Request& request, httplib::Response& response, const std::string& body);
    // The scenario's fault for a request path; kind None when it has none.
    Fault faultFor(const std::string& path);
    // Answers with the fault when it answers instead of the endpoint; false lets the endpoint answer.
    bool applyFault(const Fault& fault, const httplib::Request& request, httplib::Response& response);
    // Reshapes the endpoint's answer by the path's fault (a cut, a trickle, a false length).
    void reshape(const Fault& fault, httplib::Response& response);
    // Adds the scenario's seed models to the library.
    bool seed(const std::vector<SeedModel>& seeds);
    void endpoint(const httplib::Request& request, httplib::Response& response, const std::vector<FormPart>& parts);

    void loginQr(const httplib::Request& request, httplib::Response& response);
    void loginState(const httplib::Request& request, httplib::Response& response);
    void feedback(httplib::Response& response, const std::vector<FormPart>& parts);
    void upload(httplib::Response& response, const std::vector<FormPart>& parts);
    void sharedFile(const httplib::Request& request, httplib::Response& response);
    std::string version();
    static std::string baseUrl(const httplib::Request& request);

    BoundedServer server;
    Options options;
    int boundPort = 0;
    RequestLog log;
    SharedModels models;

    std::mutex scenarioMutex;
    Scenario scenario;
    // Polls answered since the last QR code.
    int pollsSinceQr = 0;
};
