#pragma once

#include <QDialog>

class QDragLineEdit;
class QPlainTextEdit;
class QPushButton;

// The feedback dialog: a message of at least 15 characters and, optionally, one file are
// sent to the web service, whose answer is shown. The send runs off the GUI thread behind the
// busy box of a web call. A send that fails, or that the user cancels, keeps the dialog open
// with the message, so that nothing the user typed is lost; after a cancel the user is told
// that the message may have arrived all the same.
class QFeedback : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinimumLength = 15;

    explicit QFeedback(QWidget* parent = nullptr);

    QPlainTextEdit* contentEdit() const { return m_content; }
    QDragLineEdit* filePathEdit() const { return m_filePath; }
    QPushButton* commitButton() const { return m_commit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* clearButton() const { return m_clear; }

public Q_SLOTS:
    void onCommitClick();
    void onSelectFileClick();

private:
    QPlainTextEdit* m_content;
    QDragLineEdit* m_filePath;
    QPushButton* m_selectFile;
    QPushButton* m_clear;
    QPushButton* m_commit;
    QPushButton* m_cancel;
};
