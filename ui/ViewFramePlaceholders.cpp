#include "ui/ViewFramePlaceholders.h"

#include <QLabel>
#include <QVBoxLayout>

View3DFramePlaceholder::View3DFramePlaceholder(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Q3DOperateFrame"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("3D"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
