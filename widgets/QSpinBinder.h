#pragma once

#include <QObject>
#include <functional>

// Ties a number box's valueChanged(double) to a callable, so a form can react to the box
// without a slot of its own. The binder is a Qt child of the box and ends with it.
class QSpinBinder : public QObject {
    Q_OBJECT
public:
    // Each call makes its own binder; two binders on one box both fire, in binding order.
    static QSpinBinder* bindValue(QObject* numberBox, std::function<void(double)> callable);
    static QSpinBinder* bindNotify(QObject* numberBox, std::function<void()> callable);

public Q_SLOTS:
    void onValueChange(double value);
    void onValueChange1(double value);

private:
    explicit QSpinBinder(QObject* numberBox);

    std::function<void(double)> m_valueCallable;
    std::function<void()> m_notifyCallable;
};
