#include "widgets/QClickBinder.h"

QClickBinder* QClickBinder::bind(QObject* button, std::function<void()> callable)
{
    auto* binder = new QClickBinder(button, std::move(callable));
    QObject::connect(button, SIGNAL(clicked()), binder, SLOT(onClick()));
    return binder;
}

QClickBinder::QClickBinder(QObject* button, std::function<void()> callable)
    : QObject(button), m_callable(std::move(callable))
{
}

void QClickBinder::onClick()
{
    m_callable();
}
