/*
 * Builds both frames in their constructors, one filled to its edges by a Home2DView and the other
 * holding a centred label; the children and layouts belong to their frame through Qt parentage and
 * are deleted with it.
 */
#include "ui/ViewFramePlaceholders.h"

#include "plan2d/Home2DView.h"

#include <QLabel>
#include <QVBoxLayout>

PlanFramePlaceholder::PlanFramePlaceholder(QWidget* parent) : QFrame(parent), m_view(new Home2DView(this))
{
    setObjectName(QStringLiteral("Q2DMainFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

View3DFramePlaceholder::View3DFramePlaceholder(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Q3DOperateFrame"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("3D"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
