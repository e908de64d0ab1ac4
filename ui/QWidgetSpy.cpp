/*
 * Shows a snapshot of a widget tree and points out the clicked widget on screen. setRootWidget
 * walks the children once through buildItem, and each item keeps a guarded pointer that
 * itemClicked reads back through widgetOf. Widgets added later appear only after setRootWidget is
 * called again.
 */
#include "ui/QWidgetSpy.h"

#include "widgets/QClickBinder.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

QWidgetSpy::QWidgetSpy(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QWidgetSpy"));
    resize(853, 615);
    setWindowTitle(QStringLiteral("QWidgetSpy"));
    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setObjectName(QStringLiteral("treeWidget"));
    m_treeWidget->setGeometry(10, 10, 381, 581);
    m_treeWidget->setColumnCount(1);
    m_treeWidget->setHeaderLabels({QStringLiteral("1")});
    m_plainTextEdit = new QPlainTextEdit(this);
    m_plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    m_plainTextEdit->setGeometry(410, 10, 421, 391);
    m_btnHideInd = new QPushButton(QStringLiteral("HideIndicator"), this);
    m_btnHideInd->setObjectName(QStringLiteral("_btnHideInd"));
    m_btnHideInd->setGeometry(410, 410, 101, 23);

    // No parent makes it a window of its own, able to lie over any other window; the unique_ptr
    // therefore has to delete it.
    m_indicator = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    m_indicator->setStyleSheet(QStringLiteral("background-color: rgb(255,0,0)"));
    m_indicator->setWindowOpacity(0.4);

    connect(m_treeWidget, &QTreeWidget::itemClicked, this, &QWidgetSpy::itemClicked);
    QClickBinder::bind(m_btnHideInd, [this] { m_indicator->hide(); });
}

QWidgetSpy::~QWidgetSpy() = default;

void QWidgetSpy::setRootWidget(QWidget* root)
{
    // The root is the only top-level item, so index 0 is the old tree, and deleting it deletes its
    // child items too.
    if (m_rootItem) {
        delete m_treeWidget->takeTopLevelItem(0);
        m_rootItem = nullptr;
    }
    if (!root)
        return;
    m_rootItem = buildItem(root);
    m_treeWidget->addTopLevelItem(m_rootItem);
}

QTreeWidgetItem* QWidgetSpy::buildItem(QWidget* widget)
{
    // An entry reads name(class): this window's own tree would show as "treeWidget(QTreeWidget)",
    // an unnamed plain widget as "(QWidget)".
    auto* item = new QTreeWidgetItem(QStringList(widget->objectName() + QLatin1Char('(')
                                                 + QLatin1String(widget->metaObject()->className()) + QLatin1Char(')')));
    // Guarded: the tree outlives widgets that close after it was built.
    item->setData(0, Qt::UserRole, QVariant::fromValue(QPointer<QWidget>(widget)));
    for (QObject* child : widget->children()) {
        if (inheritsQWidget(child))
            item->addChild(buildItem(static_cast<QWidget*>(child)));
    }
    return item;
}

QWidget* QWidgetSpy::widgetOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).value<QPointer<QWidget>>().data() : nullptr;
}

bool QWidgetSpy::inheritsQWidget(const QObject* object)
{
    return object->isWidgetType();
}

void QWidgetSpy::itemClicked(QTreeWidgetItem* item, int)
{
    QWidget* widget = widgetOf(item);
    // For a widget that is gone, the text and indicator stay as the last click left them.
    if (!widget)
        return;
    // geometry() is relative to the parent widget, while the indicator is a window and needs
    // screen coordinates.
    const QPoint global = widget->mapToGlobal(QPoint(0, 0));
    const QRect geometry = widget->geometry();
    m_plainTextEdit->setPlainText(QStringLiteral("x:%1 y:%2 w:%3 h:%4")
                                      .arg(geometry.x())
                                      .arg(geometry.y())
                                      .arg(geometry.width())
                                      .arg(geometry.height()));
    m_indicator->move(global);
    m_indicator->resize(widget->size());
    m_indicator->show();
    m_indicator->activateWindow();
}
