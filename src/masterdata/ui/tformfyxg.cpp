#include "masterdata/ui/tformfyxg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

constexpr auto Plain = outcome::Box::Plain;

} // namespace

TFormfyxg::TFormfyxg(const AppContext &context, bool fromBoatSetup, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_types(*context.db)
    , m_fromBoatSetup(fromBoatSetup)
{
    setObjectName(u"Formfyxg"_s);
    setWindowTitle(u"计时费用修改"_s);
    auto *group = makeGroupBox(this, u"GroupBox1"_s, u"台号类型维护"_s);
    m_type = makeEditableCombo(group, u"cbType"_s, columnWidth(u"ftlxb"_s, u"ftlx"_s));
    m_type->setInsertPolicy(QComboBox::InsertAtBottom); // Enter puts a newly typed type into the list
    m_price = makeLineEdit(group, u"edtPrice"_s, 18);
    NumericKeyFilter::install(m_price);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"台号类型"_s, group), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(new QLabel(u"此种台号每小时计时价"_s, group), 1, 0);
    grid->addWidget(m_price, 1, 1);

    auto *saveButton = makeButton(this, u"btnSave"_s, u"保存"_s);
    auto *deleteButton = makeButton(this, u"btnDelete"_s, u"删除"_s);
    auto *back = makeButton(this, u"btnReturn"_s, u"返回"_s);
    connect(saveButton, &QPushButton::clicked, this, &TFormfyxg::save);
    connect(deleteButton, &QPushButton::clicked, this, &TFormfyxg::remove);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {saveButton, deleteButton, back})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    reloadTypes();
    connect(m_type, &QComboBox::textActivated, this,
        [this](const QString &type) { showingDbErrors([&] { m_price->setText(m_types.priceText(type)); }); });
}

void TFormfyxg::open(const AppContext &context, bool fromBoatSetup, QWidget *parent)
{
    TFormfyxg window(context, fromBoatSetup, parent);
    window.exec();
}

void TFormfyxg::reloadTypes()
{
    showingDbErrors([this] {
        const QStringList names = m_types.names();
        m_type->clear();
        m_type->addItems(names);
    });
    m_type->setCurrentIndex(-1);
    m_type->setEditText(QString());
}

void TFormfyxg::save()
{
    Outcome r;
    if (!showingDbErrors([&] { r = m_types.savePrice(m_type->currentText(), m_price->text(), m_fromBoatSetup); }))
        return;
    if (!outcome::show(r, this, Plain))
        return;
    reloadTypes();
    m_price->clear();
    m_fromBoatSetup = true;
}

void TFormfyxg::remove()
{
    const QString type = m_type->currentText();
    Outcome check;
    if (!showingDbErrors([&] { check = m_types.checkRemove(type); }))
        return;
    if (!outcome::show(check, this, Plain) || !outcome::confirm(check))
        return;
    Outcome r;
    if (showingDbErrors([&] { r = m_types.remove(type); }))
        outcome::show(r, this, Plain);
    reloadTypes();
    m_price->clear();
}

} // namespace quorvel
