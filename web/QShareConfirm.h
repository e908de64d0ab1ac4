#pragma once

#include <QDialog>
#include <QString>
#include <QVector3D>
#include <functional>

class HomeObject;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the title and the agreement to the sharing terms before a custom model is shared,
// and shows the two thumbnails rendered for the upload. It sends nothing itself.
class QShareConfirm : public QDialog {
    Q_OBJECT
public:
    // Draws the object seen along direction into the picture file at path; true when written.
    using ThumbRender = std::function<bool(const QVector3D& direction, const QString& path)>;

    // The two thumbnails' files below the program directory.
    static constexpr const char* kThumbFiles[2] = {"/appState/thumb_tmp0.png", "/appState/thumb_tmp1.png"};

    // Renders both thumbnails through render before it returns.
    QShareConfirm(QWidget* parent, HomeObject* object, const ThumbRender& render);
    // The thumbnails go with the dialog: they serve one share.
    ~QShareConfirm() override;

    QString title() const;

    // The two thumbnail files; a file whose render failed does not exist.
    QString thumbPath0;
    QString thumbPath1;

public Q_SLOTS:
    void onSubmitClick();
    void onTitleChange(const QString& text);
    void onAgreementCheck(int state);
    void onViewArgreementClick();

private:
    void setupUi();

    QLineEdit* _txTitle = nullptr;
    QLabel* _lbNotice = nullptr;
    QCheckBox* checkBox = nullptr;
    QPushButton* _btnViewArgreement = nullptr;
    QPushButton* _btnSubmit = nullptr;
    QLabel* _lbError = nullptr;
    QLabel* _lbError2 = nullptr;
    QLabel* _lbThumb0 = nullptr;
    QLabel* _lbThumb1 = nullptr;
    HomeObject* homeObject = nullptr;
};
