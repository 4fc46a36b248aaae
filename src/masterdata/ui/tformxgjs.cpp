#include "masterdata/ui/tformxgjs.h"

#include <QComboBox>

#include "masterdata/ui/tariffboxes.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormxgjs::TFormxgjs(const AppContext &context, const TariffInput &current, QWidget *parent)
    : QDialog(parent)
    , m_tariffs(*context.db)
{
    setObjectName(u"Formxgjs"_s);
    setWindowTitle(u"修改计时"_s);
    m_boxes = new TariffBoxes(this);
    m_boxes->setInput(current);
    m_boxes->holidayBox()->setEnabled(false);
    m_boxes->typeBox()->setEnabled(false);
    layOutTariffDialog(this, m_boxes, QString(), [this] { save(); });
}

void TFormxgjs::open(const AppContext &context, const TariffInput &current, QWidget *parent)
{
    TFormxgjs dialog(context, current, parent);
    dialog.exec();
}

void TFormxgjs::save()
{
    Outcome r;
    if (!showingDbErrors([&] { r = m_tariffs.change(m_boxes->input()); }))
        return;
    outcome::show(r, this, outcome::Box::Plain);
    if (r.ok())
        accept();
}

} // namespace quorvel
