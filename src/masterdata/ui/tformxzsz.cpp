#include "masterdata/ui/tformxzsz.h"

#include <QLineEdit>

#include "masterdata/ui/tariffboxes.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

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
    layOutTariffDialog(this, m_boxes, u"提示：时间单位都为分钟！"_s, [this] { save(); });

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
    Outcome r;
    if (!showingDbErrors([&] { r = m_tariffs.add(m_boxes->input()); }))
        return;
    outcome::show(r, this, outcome::Box::Plain);
    if (!r.ok())
        return;
    m_boxes->clearNumbers();
    m_boxes->baseMinutesBox()->setFocus();
    reloadTypes();
}

} // namespace quorvel
