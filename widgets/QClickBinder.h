#pragma once

#include <QObject>

#include <functional>

// Ties a button's clicked() to a callable, so a form reacts to a button without a slot of
// its own. The binder is a Qt child of the button and ends with it.
class QClickBinder : public QObject {
    Q_OBJECT
public:
    // Each call makes its own binder; binding one button twice fires both, in order.
    static QClickBinder* bind(QObject* button, std::function<void()> callable);

public Q_SLOTS:
    void onClick();

private:
    QClickBinder(QObject* button, std::function<void()> callable);

    std::function<void()> m_callable;
};
