#pragma once

#include <QString>

// The host (name or address, with an optional ":port") of the web service. Decided once, on
// the first call: the first line of "/appState/webhost.txt" below the program directory when
// that file exists and the line is not blank, else the host the program was built with.
QString webHost();
// What webHost decides on, read now.
QString readWebHost();
// Replaces the host for the rest of the run (tests point the program at their own server).
void setWebHost(const QString& host);
// "http://" + the host: the service's site.
QString webSiteUrl();
// The site's URL + "/v2" + path; path begins with "/".
QString webServiceUrl(const QString& path);

// Every path of the web service that the program asks for, below "/v2": the request functions
// take one of these, followed by its query ("?usingId=..."), where they take a path.
namespace WebEndpoint {
inline constexpr char Version[] = "/get_version.ashx";
inline constexpr char LoginQr[] = "/get_login_qr.ashx";
inline constexpr char LoginState[] = "/get_auth_data.ashx";
inline constexpr char Logout[] = "/logout.ashx";
inline constexpr char Feedback[] = "/feedback.ashx";
inline constexpr char SharedModels[] = "/get_shared_model_info.ashx";
inline constexpr char ShareModel[] = "/upload_shared_res.ashx";
inline constexpr char DownloadLog[] = "/download_log_score.ashx";
// A page for the browser, not a request of the program's own.
inline constexpr char ShareAgreement[] = "/share_argreement.htm";
} // namespace WebEndpoint
