#include "widgets/QSpinBinder.h"

#include "foundation/EventBoundary.h"

QSpinBinder::QSpinBinder(QObject* numberBox) : QObject(numberBox)
{
}

QSpinBinder* QSpinBinder::bindValue(QObject* numberBox, std::function<void(double)> callable)
{
    auto* binder = new QSpinBinder(numberBox);
    binder->m_valueCallable = std::move(callable);
    connect(numberBox, SIGNAL(valueChanged(double)), binder, SLOT(onValueChange(double)));
    return binder;
}

QSpinBinder* QSpinBinder::bindNotify(QObject* numberBox, std::function<void()> callable)
{
    auto* binder = new QSpinBinder(numberBox);
    binder->m_notifyCallable = std::move(callable);
    connect(numberBox, SIGNAL(valueChanged(double)), binder, SLOT(onValueChange1(double)));
    return binder;
}

void QSpinBinder::onValueChange(double value)
{
    EventBoundary::run("number box change", [&] { m_valueCallable(value); });
}

void QSpinBinder::onValueChange1(double)
{
    EventBoundary::run("number box change", [&] { m_notifyCallable(); });
}
