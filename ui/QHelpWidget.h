#pragma once

#include "ui/HelpPageIndex.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTextBrowser;
class QTextDocument;

// One page file of the help folder: the number its name starts with (0 when it starts with
// none), its program-relative path and its bare name.
struct HelpFileEntry {
    float order = 0.0f;
    QString path;
    QString fileName;
};

// The order number of a help file name: the text before its first "_" read as a number; 0
// when that is no finite number.
float helpPageOrder(const QString& fileName);

// The help pages of the program's "help" folder, one at a time, in the order of the numbers
// their file names start with. The folder's PNG images are resources of the viewer's
// document, so a page finds them by bare file name. Building the viewer brings the folder's
// page index up to date. Its close button and Escape close it: without a window manager no
// frame offers a way.
class QHelpWidget : public QWidget {
    Q_OBJECT
public:
    explicit QHelpWidget(QWidget* parent = nullptr);
    ~QHelpWidget() override;

    // Reads the folder: the pages, their images and the index; shows the first page.
    void loadPages();
    // Shows the page file at the program-relative path.
    void showPage(const QString& path);
    void showNextPage();
    void showPreviousPage();

    const std::vector<HelpFileEntry>& entries() const { return m_entries; }
    const HelpPageList& pages() const { return m_pages; }
    int currentIndex() const { return m_current; }
    QTextDocument* document() const { return m_document; }
    QTextBrowser* textEdit() const { return m_textEdit; }
    QPushButton* previousButton() const { return m_btnPrevDoc; }
    QPushButton* nextButton() const { return m_btnNextDoc; }
    QPushButton* closeButton() const { return m_btnClose; }
    QLabel* versionLabel() const { return m_lbVerInfo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void indexPages();
    // There is no page before the first nor after the last.
    void updateButtons();

    QPushButton* m_btnPrevDoc = nullptr;
    QPushButton* m_btnNextDoc = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lbVerInfo = nullptr;
    QTextBrowser* m_textEdit = nullptr;
    QTextDocument* m_document = nullptr;
    std::vector<HelpFileEntry> m_entries;
    HelpPageList m_pages;
    int m_current = 0;
};
