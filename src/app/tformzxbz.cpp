/*
 * Shows the online support dialog from its designer form; the back button accepts it and ends
 * exec().
 */
#include "app/tformzxbz.h"

#include <QPushButton>

#include "ui_tformzxbz.h"

namespace quorvel {

TFormzxbz::TFormzxbz(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormzxbz>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnBack, &QPushButton::clicked, this, &QDialog::accept);
}

TFormzxbz::~TFormzxbz() = default;

} // namespace quorvel
