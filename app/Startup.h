#pragma once

class QDomivoApp;
class QLoginWidget;

// The whole run of the program: start-up, the event loop and the end. Returns the exit code.
int runDomivo(int argc, char** argv);

// The run once the application object exists: Qt's Chinese texts, the style sheet, the
// update check, the login window and the event loop. 0 when the update check started the
// launcher.
int runShell(QDomivoApp& app);

// The login window's success callback: creates the services and the main window, ties the
// window's closing to the end of the tick, closes the login window and shows the login's
// advertisement (at most once a day) when it named one.
void onLoginSucceeded(QDomivoApp& app, QLoginWidget& login);
