/*
 * Builds the form and nothing more; the panel ignores the selection.
 */
#include "ui/QAreaOp3d.h"

#include "ui_QAreaOp3d.h"

QAreaOp3d::QAreaOp3d(QWidget* parent) : Q3dControlWidget(parent), m_form(std::make_unique<Ui::QAreaOp3d>())
{
    m_form->setupUi(this);
}

QAreaOp3d::~QAreaOp3d() = default;
