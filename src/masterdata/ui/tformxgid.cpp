#include "masterdata/ui/tformxgid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "widgets/formhelpers.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormxgid::TFormxgid(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Formxgid"_s);
    setWindowTitle(u"船号对应卡片ID号"_s);
    m_boat = makeLineEdit(this, u"edtBoat"_s);
    m_boat->setReadOnly(true);
    m_cardId = makeLineEdit(this, u"edtCardId"_s, columnWidth(u"ftb"_s, u"snr"_s));
    auto *ok = makeButton(this, u"btnOk"_s, u"确定"_s);
    auto *cancel = makeButton(this, u"btnCancel"_s, u"取消"_s);
    ok->setDefault(true); // a card reader ends the ID with Enter
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"船号"_s, this), 0, 0);
    layout->addWidget(m_boat, 0, 1);
    layout->addWidget(new QLabel(u"对应卡片ID号"_s, this), 1, 0);
    layout->addWidget(m_cardId, 1, 1);
    layout->addWidget(new QLabel(u"(光标放在文本框中，然后直接刷ID卡)"_s, this), 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    m_cardId->setFocus();
}

void TFormxgid::setBoatNumber(const QString &boatNumber)
{
    m_boat->setText(boatNumber);
    m_cardId->clear();
}

QString TFormxgid::cardId() const
{
    return m_cardId->text();
}

std::optional<QString> TFormxgid::ask(QWidget *parent, const QString &boatNumber)
{
    TFormxgid dialog(parent);
    dialog.setBoatNumber(boatNumber);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.cardId();
}

} // namespace quorvel
