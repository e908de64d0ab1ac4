#include "app/Domivo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

Domivo::Domivo(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setWindowTitle(QStringLiteral("Domivo"));
    resize(1024, 700);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("筑栖 Domivo"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void Domivo::closeEvent(QCloseEvent* event)
{
    closing.emit();
    QWidget::closeEvent(event);
}
