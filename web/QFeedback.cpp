/*
 * Builds the feedback dialog in code and sends its message, with an optional file, as one
 * multipart POST. Choosing a file only puts its path into the line edit; the bytes are read when
 * the user commits. onCommitClick checks the length, fills the form and hands it to webPost, whose
 * reply handler shows the answer and closes the dialog if it was accepted. The text and the path
 * live in the widgets alone, so a refused send leaves them there for another try.
 */
#include "web/QFeedback.h"

#include "foundation/Files.h"
#include "foundation/RequestResult.h"
#include "web/HttpTransport.h"
#include "web/RequestResultBox.h"
#include "web/UsingId.h"
#include "web/WebCall.h"
#include "web/WebHost.h"
#include "widgets/FileDialogDirKeeper.h"
#include "widgets/PlainText.h"
#include "widgets/QDragLineEdit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The parent owns the button; adding it to a layout later only places it.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* created = new QPushButton(text, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

// Parses the reply just for its verdict. The flag is copied out before destroy(), since the result
// must not be read after that.
bool wasAccepted(const QByteArray& reply)
{
    RequestResult* result = RequestResult::fromReply(reply);
    const bool accepted = result->isSuccess;
    result->destroy();
    return accepted;
}
} // namespace

QFeedback::QFeedback(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QFeedback"));
    resize(459, 403);
    setWindowTitle(tr("用户反馈"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    column->addWidget(new QLabel(tr("反馈内容："), this));
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("_txContent"));
    column->addWidget(m_content);
    column->addWidget(new QLabel(tr("附件上传："), this));

    // Created without a parent: addLayout below hands the row to the column, and so to the dialog.
    auto* fileRow = new QHBoxLayout;
    fileRow->setObjectName(QStringLiteral("horizontalLayout"));
    fileRow->setSpacing(6);
    m_filePath = new QDragLineEdit(this);
    m_filePath->setObjectName(QStringLiteral("_txFilePath"));
    m_filePath->setMinimumHeight(24);
    // Stops typing into the field, while setText from onSelectFileClick still works.
    m_filePath->setReadOnly(true);
    m_filePath->setDragEnabled(true);
    m_filePath->setPlaceholderText(tr("可将文件拖放到这里"));
    m_selectFile = button(tr("选择文件"), "_btnSelectFile", this);
    m_selectFile->setMinimumHeight(24);
    m_clear = button(tr("清空"), "pushButton_2", this);
    m_clear->setMinimumHeight(24);
    m_clear->setMaximumWidth(50);
    fileRow->addWidget(m_filePath);
    fileRow->addWidget(m_selectFile);
    fileRow->addWidget(m_clear);
    column->addLayout(fileRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setSpacing(6);
    buttonRow->addStretch();
    m_commit = button(tr("提交"), "_btnCommit", this);
    m_commit->setMinimumSize(120, 30);
    m_cancel = button(tr("取消"), "_btnCancel", this);
    m_cancel->setMinimumSize(50, 30);
    m_cancel->setMaximumWidth(50);
    buttonRow->addWidget(m_commit);
    buttonRow->addWidget(m_cancel);
    column->addLayout(buttonRow);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::accept);
    // After this the next commit sends an empty orginalPath and no attachment part.
    connect(m_clear, &QPushButton::clicked, m_filePath, &QLineEdit::clear);
    connect(m_selectFile, &QPushButton::clicked, this, &QFeedback::onSelectFileClick);
    connect(m_commit, &QPushButton::clicked, this, &QFeedback::onCommitClick);
}

void QFeedback::onSelectFileClick()
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Files without an extension are common here, so "*" is offered beside "*.*".
    dialog.setNameFilter(QStringLiteral("所有文件 (*.* *)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Declared after the dialog it points to, so it is destroyed first, while that dialog still
    // exists.
    FileDialogDirKeeper keeper(&dialog, "feedback_file_select");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_filePath->setText(dialog.selectedFiles().first());
}

void QFeedback::onCommitClick()
{
    HttpPostForm form(WebEndpoint::Feedback);
    const QString usingId = getUsingId();
    const QString content = m_content->toPlainText();
    // size() counts UTF-16 units, blanks and line breaks included: 14 stop here, 15 go on.
    if (content.size() < kMinimumLength) {
        showPlainMessage(this, QMessageBox::Critical, QString(), tr("内容太少了，多说几句吧，要求不少于15个字 (^_^) "));
        return;
    }
    const QString path = m_filePath->text();
    // These names go out as the part names of the request, so changing one changes what the
    // service receives.
    form.addField(QStringLiteral("content"), content);
    form.addField(QStringLiteral("usingId"), usingId);
    form.addField(QStringLiteral("orginalPath"), path);
    if (!path.isEmpty())
        form.addFile(QStringLiteral("attachment"), readFileBytes(path));
    // Becomes null if the dialog is destroyed while webPost waits; the warning below needs the
    // dialog as its parent.
    QPointer<QFeedback> self(this);
    // The answer is shown before accept() closes the dialog; a refusal is shown too, but leaves it
    // open.
    const bool answered = webPost(this, form, [this](const QByteArray& reply) {
        showRequestResult(this, reply);
        if (wasAccepted(reply))
            accept();
    });
    // The cancel only stops the wait: the service may well have the message already, and
    // sending the kept text again would give it twice.
    if (!answered && self)
        showPlainMessage(this, QMessageBox::Warning, tr("用户反馈"), tr("已停止等待服务器的答复，但反馈可能已经送达，再次提交可能会重复。"));
}
