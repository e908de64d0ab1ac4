#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A developer's window: the widget tree under a root widget and, for a clicked entry, the
// widget's geometry, with a translucent red indicator over the widget on screen.
class QWidgetSpy : public QWidget {
    Q_OBJECT
public:
    explicit QWidgetSpy(QWidget* parent = nullptr);
    ~QWidgetSpy() override;

    // Replaces the tree by that of root.
    void setRootWidget(QWidget* root);

    // The widget an item stands for; null once that widget is gone.
    static QWidget* widgetOf(const QTreeWidgetItem* item);
    static bool inheritsQWidget(const QObject* object);

    QTreeWidget* treeWidget() const { return m_treeWidget; }
    QPlainTextEdit* plainTextEdit() const { return m_plainTextEdit; }
    QPushButton* hideIndicatorButton() const { return m_btnHideInd; }
    QWidget* indicator() const { return m_indicator.get(); }

public Q_SLOTS:
    void itemClicked(QTreeWidgetItem* item, int column);

private:
    QTreeWidgetItem* buildItem(QWidget* widget);

    QTreeWidget* m_treeWidget = nullptr;
    QPlainTextEdit* m_plainTextEdit = nullptr;
    QPushButton* m_btnHideInd = nullptr;
    std::unique_ptr<QWidget> m_indicator;
    QTreeWidgetItem* m_rootItem = nullptr;
};
