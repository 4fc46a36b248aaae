#include "masterdata/ui/tformjjrxz.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/tglobal.h"
#include "masterdata/tariffs.h"
#include "widgets/formhelpers.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormjjrxz::TFormjjrxz(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    setObjectName(u"Formjjrxz"_s);
    setWindowTitle(u"节假日选择"_s);
    m_weekday = new QRadioButton(u"平日收费"_s, this);
    m_weekday->setObjectName(u"rbWeekday"_s);
    m_holiday = new QRadioButton(u"节假日收费"_s, this);
    m_holiday->setObjectName(u"rbHoliday"_s);
    auto *ok = makeButton(this, u"btnOk"_s, u"确定"_s);
    auto *cancel = makeButton(this, u"btnCancel"_s, u"取消"_s);
    connect(ok, &QPushButton::clicked, this, &TFormjjrxz::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_weekday);
    layout->addWidget(m_holiday);
    layout->addLayout(buttons);
    layout->addStretch();

    const bool holiday = context.settings && HolidayTariffsApply(*context.settings);
    (holiday ? m_holiday : m_weekday)->setChecked(true);
}

void TFormjjrxz::confirm()
{
    if (!context().settings)
        return;
    if (const auto error = SetHolidayTariffs(*context().settings, !m_weekday->isChecked())) {
        Messages::instance().error(*error);
        return;
    }
    close();
}

} // namespace quorvel
