/*
 * A modal dialog that shows a boat number and takes a card ID, typed by hand or by a card reader.
 * ask builds it, sets the boat and clears any earlier ID, then returns the ID on accept or nothing
 * on cancel.
 */
#include "masterdata/ui/tformxgid.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "ui_tformxgid.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormxgid::TFormxgid(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormxgid>())
{
    m_ui->setupUi(this); // 确定 is the default button: a card reader ends the ID with Enter
    // The ID box is capped at the width of the snr column of ftb, so longer input is cut off as it
    // is typed.
    m_ui->edtCardId->setMaxLength(columnWidth(u"ftb"_s, u"snr"_s));
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edtCardId->setFocus();
}

TFormxgid::~TFormxgid() = default;

QLineEdit *TFormxgid::boatBox() const
{
    return m_ui->edtBoat;
}

QLineEdit *TFormxgid::cardIdBox() const
{
    return m_ui->edtCardId;
}

void TFormxgid::setBoatNumber(const QString &boatNumber)
{
    m_ui->edtBoat->setText(boatNumber);
    m_ui->edtCardId->clear();
}

QString TFormxgid::cardId() const
{
    return m_ui->edtCardId->text();
}

std::optional<QString> TFormxgid::ask(QWidget *parent, const QString &boatNumber)
{
    TFormxgid dialog(parent);
    dialog.setBoatNumber(boatNumber);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog with an empty box returns an empty string, not nullopt.
    return dialog.cardId();
}

} // namespace quorvel
