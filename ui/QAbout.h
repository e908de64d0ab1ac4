#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class QAbout;
}

// The about box: the program's version (marked beta) and the address of the web service.
class QAbout : public QDialog {
    Q_OBJECT
public:
    explicit QAbout(QWidget* parent = nullptr);
    ~QAbout() override;

    Ui::QAbout* form() const { return m_form.get(); }

private:
    std::unique_ptr<Ui::QAbout> m_form;
};
