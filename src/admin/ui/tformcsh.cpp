/*
 * Builds the initialisation window with one check box for each initGroups() entry, in that order.
 * runInitialisation asks for confirmation, turns the ticked boxes into an InitRequest with the
 * date, and has checkInitialise validate it. Only then does it run initialise under a waiting
 * notice, and it shows the outcome only when no database error was reported.
 */
#include "admin/ui/tformcsh.h"

#include <QCheckBox>
#include <QShowEvent>

#include "admin/maintenance.h"
#include "core/messages.h"
#include "ui_tformcsh.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/showoutcome.h"
#include "widgets/ttsfm.h"

namespace quorvel {

TFormcsh::TFormcsh(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormcsh>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formcsh"));
    for (const InitGroupInfo &g : initGroups()) {
        auto *box = new QCheckBox(g.caption, m_ui->GroupBox1);
        box->setObjectName(g.objectName);
        // The Consumption group is the only one ticked when the window opens.
        box->setChecked(g.group == InitGroup::Consumption);
        m_ui->boxes->addWidget(box);
        m_boxes << box;
    }
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormcsh::runInitialisation);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    m_ui->buttons->addWidget(makeHelpButton(this));
}

TFormcsh::~TFormcsh() = default;

DateEdit *TFormcsh::dateBox() const
{
    return m_ui->Edit1;
}

QCheckBox *TFormcsh::groupBox(int index) const
{
    return m_boxes.value(index);
}

void TFormcsh::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Only a show the program triggers resets the date to today. A spontaneous show from the
    // window system leaves a date the user typed.
    if (!event->spontaneous())
        m_ui->Edit1->fillToday();
}

void TFormcsh::runInitialisation()
{
    if (!Messages::instance().question(maintenancetext::initQuestion()))
        return;
    InitRequest request {{}, m_ui->Edit1->text()};
    // Box i corresponds to initGroups().at(i), so the two lists must keep the same order.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i)->isChecked())
            request.groups << initGroups().at(i).group;
    if (!outcome::show(checkInitialise(request), this))
        return;
    Outcome done;
    // ran stays false when showingDbErrors has already reported a database error, and done is then
    // not shown.
    bool ran = false;
    whileWaiting(this, maintenancetext::initWaiting(),
        [&] { ran = showingDbErrors([&] { done = initialise(*context().db, request); }); });
    if (ran)
        outcome::show(done, this);
}

} // namespace quorvel
