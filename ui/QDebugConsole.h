#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A developer's window: one command line, an Execute button (Alt+Return) and the growing
// log of what the commands said. The commands reload a GPU program, switch the
// compositor's post-effects, reapply the style sheet and print a sample kernel for a shader.
class QDebugConsole : public QWidget {
    Q_OBJECT
public:
    explicit QDebugConsole(QWidget* parent = nullptr);

    // Adds the text and "\r\n" to the log and shows the whole log.
    void appendLine(const QString& text);
    const QString& log() const { return m_log; }

    QLineEdit* commandLine() const { return m_txCommand; }
    QPushButton* executeButton() const { return m_pushButton; }
    QPlainTextEdit* output() const { return m_txOutput; }

public Q_SLOTS:
    void execute();

private:
    void reloadShader(const QStringList& arguments);
    void renderSet(const QStringList& arguments);
    void printRandomNormals();

    QLineEdit* m_txCommand = nullptr;
    QPushButton* m_pushButton = nullptr;
    QPlainTextEdit* m_txOutput = nullptr;
    QString m_log;
};
