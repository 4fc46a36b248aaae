#include "frontdesk/ui/tformtc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/messages.h"
#include "frontdesk/returnsgifts.h"

namespace quorvel {

TFormtc::TFormtc(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Formtc"));
    setWindowTitle(QStringLiteral("套餐"));

    m_boat = new QLineEdit(boatNumber, this);
    m_boat->setObjectName(QStringLiteral("Edit1"));
    m_boat->setReadOnly(true);
    m_boat->setVisible(false);
    m_package = new QComboBox(this);
    m_package->setObjectName(QStringLiteral("ComboBox1"));
    m_package->setMinimumWidth(200);

    auto *choice = new QGroupBox(this);
    choice->setObjectName(QStringLiteral("RadioGroup1"));
    m_overwrite = new QRadioButton(returntext::overwriteChoice(), choice);
    m_overwrite->setObjectName(QStringLiteral("RadioButton1"));
    m_overwrite->setChecked(true);
    m_append = new QRadioButton(returntext::appendChoice(), choice);
    m_append->setObjectName(QStringLiteral("RadioButton2"));
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(m_overwrite);
    choiceLayout->addWidget(m_append);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("套餐"), m_package);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("spSkinButton1"));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("spSkinButton2"));
    back->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFormtc::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(choice);
    layout->addWidget(m_boat);
    layout->addLayout(buttons);
}

bool TFormtc::run(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormtc dialog(context, boatNumber, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormtc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        m_package->clear();
        m_package->addItems(packageNames(*m_context.db));
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
    }
    m_package->setCurrentIndex(-1); // the operator chooses one
}

void TFormtc::confirm()
{
    const QString package = m_package->currentIndex() < 0 ? QString() : m_package->currentText();
    ConsumptionResult r;
    try {
        r = addPackage(*m_context.db, *m_context.session, {m_boat->text(), package, m_overwrite->isChecked()});
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
        return;
    }
    if (r.ok) {
        accept();
        return;
    }
    Messages::instance().info(r.message);
    if (r.message != returntext::choosePackage())
        reject();
}

} // namespace quorvel
