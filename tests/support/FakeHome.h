#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A user's home of the test's own: HOME and XDG_CONFIG_HOME point into a fresh folder while
// it lives, so that the user's folders the program finds are the test's to arrange.
class FakeHome {
public:
    FakeHome()
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", path("/.config").toUtf8());
    }
    ~FakeHome()
    {
        qputenv("HOME", m_home);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    FakeHome(const FakeHome&) = delete;
    FakeHome& operator=(const FakeHome&) = delete;

    QString path(const QString& relative) const { return dir.path() + relative; }

    // Makes the folder below home and names it the documents folder in the user's folder
    // list, as a desktop in Chinese does with "文档".
    void setDocumentsFolder(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        QDir(dir.path()).mkpath(QStringLiteral(".config"));
        QFile list(path("/.config/user-dirs.dirs"));
        if (list.open(QIODevice::WriteOnly))
            list.write("XDG_DOCUMENTS_DIR=\"$HOME/" + name.toUtf8() + "\"\n");
    }

    QTemporaryDir dir;

private:
    QByteArray m_home;
    QByteArray m_config;
    bool m_hadConfig;
};
