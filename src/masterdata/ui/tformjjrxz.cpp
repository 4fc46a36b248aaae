/*
 * Shows two radio buttons for ordinary-day or holiday billing on this PC, preselected from the
 * settings when the window is built. On confirm the choice is written back through
 * SetHolidayTariffs, and the window closes only when no error comes back. Without settings in the
 * context, the weekday button starts checked and confirm does nothing.
 */
#include "masterdata/ui/tformjjrxz.h"

#include <QPushButton>
#include <QRadioButton>

#include "core/messages.h"
#include "core/tglobal.h"
#include "masterdata/tariffs.h"
#include "ui_tformjjrxz.h"

namespace quorvel {

TFormjjrxz::TFormjjrxz(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormjjrxz>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFormjjrxz::confirm);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QWidget::close);

    const bool holiday = context.settings && HolidayTariffsApply(*context.settings);
    (holiday ? m_ui->rbHoliday : m_ui->rbWeekday)->setChecked(true);
}

TFormjjrxz::~TFormjjrxz() = default;

QRadioButton *TFormjjrxz::weekdayButton() const
{
    return m_ui->rbWeekday;
}

QRadioButton *TFormjjrxz::holidayButton() const
{
    return m_ui->rbHoliday;
}

void TFormjjrxz::confirm()
{
    if (!context().settings)
        return;
    // The flag passed is "weekday not checked", so with neither button checked the holiday tariffs
    // are chosen.
    if (const auto error = SetHolidayTariffs(*context().settings, !m_ui->rbWeekday->isChecked())) {
        Messages::instance().error(*error);
        return;
    }
    close();
}

} // namespace quorvel
