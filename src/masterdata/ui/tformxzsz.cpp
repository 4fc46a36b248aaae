#include "masterdata/ui/tformxzsz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/ui/tariffboxes.h"
#include "widgets/formhelpers.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormxzsz::TFormxzsz(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_tariffs(*context.db)
{
    setObjectName(u"Formxzsz"_s);
    setWindowTitle(u"新增设置(节假日收费设置)"_s);
    m_boxes = new TariffBoxes(this);
    m_boxes->acceptDigitsOnly();
    auto *saveButton = makeButton(this, u"btnSave"_s, u"保存"_s);
    auto *back = makeButton(this, u"btnReturn"_s, u"返回"_s);
    connect(saveButton, &QPushButton::clicked, this, &TFormxzsz::save);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"提示：时间单位都为分钟！"_s, this));
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_boxes);
    layout->addLayout(buttons);

    m_boxes->clearNumbers();
    reloadTypes();
}

void TFormxzsz::open(const AppContext &context, QWidget *parent)
{
    TFormxzsz dialog(context, parent);
    dialog.exec();
}

void TFormxzsz::reloadTypes()
{
    showingDbErrors([this] { m_boxes->setTypes(m_tariffs.types()); });
}

void TFormxzsz::save()
{
    MasterResult r;
    if (!showingDbErrors([&] { r = m_tariffs.add(m_boxes->input()); }))
        return;
    if (!r.message.isEmpty())
        Messages::instance().message(r.message);
    if (!r.ok())
        return;
    m_boxes->clearNumbers();
    m_boxes->baseMinutesBox()->setFocus();
    reloadTypes();
}

} // namespace quorvel
