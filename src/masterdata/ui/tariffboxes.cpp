/*
 * Builds the boxes shared by the tariff add and change dialogs and moves their contents to and
 * from TariffInput without checking them; Tariffs::read does the checking. The holiday list holds
 * only Tariffs::holidayFlags. The five number edits can be limited to digit keys through one event
 * filter owned by each edit.
 */
#include "masterdata/ui/tariffboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/columnwidth.h"
#include "ui_tariffboxes.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Drops every printable key but a digit, with a beep.
class DigitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Only the first character is tested. Control keys such as Backspace give no printable
            // text and pass, while a point or minus sign is dropped, so only whole numbers can be
            // typed.
            if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= u'0' && text.at(0) <= u'9')) {
                QApplication::beep();
                // Returning true consumes the key, so the edit never sees it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TariffBoxes::TariffBoxes(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TariffBoxes>())
{
    m_ui->setupUi(this);
    m_ui->cbHoliday->addItems(Tariffs::holidayFlags());
    // Index -1 leaves no flag chosen, so input() gives an empty sfjr until the operator picks one.
    m_ui->cbHoliday->setCurrentIndex(-1);
    m_ui->cbType->lineEdit()->setMaxLength(columnWidth(u"x_csb"_s, u"clx"_s));
}

TariffBoxes::~TariffBoxes() = default;

QComboBox *TariffBoxes::holidayBox() const
{
    return m_ui->cbHoliday;
}

QComboBox *TariffBoxes::typeBox() const
{
    return m_ui->cbType;
}

QLineEdit *TariffBoxes::baseMinutesBox() const
{
    return m_ui->edtJbsj;
}

QList<QLineEdit *> TariffBoxes::numberBoxes() const
{
    return {m_ui->edtJbsj, m_ui->edtJbjg, m_ui->edtCgsj, m_ui->edtCgjg, m_ui->edtWaitsj};
}

TariffInput TariffBoxes::input() const
{
    return {m_ui->cbHoliday->currentText(), m_ui->cbType->currentText(), m_ui->edtJbsj->text(), m_ui->edtJbjg->text(),
        m_ui->edtCgsj->text(), m_ui->edtCgjg->text(), m_ui->edtWaitsj->text()};
}

void TariffBoxes::setInput(const TariffInput &input)
{
    // A flag that is not in the list makes findText return -1, which clears the choice.
    m_ui->cbHoliday->setCurrentIndex(m_ui->cbHoliday->findText(input.sfjr));
    m_ui->cbType->setEditText(input.clx);
    m_ui->edtJbsj->setText(input.jbsj);
    m_ui->edtJbjg->setText(input.jbjg);
    m_ui->edtCgsj->setText(input.cgsj);
    m_ui->edtCgjg->setText(input.cgjg);
    m_ui->edtWaitsj->setText(input.waitsj);
}

void TariffBoxes::setTypes(const QStringList &types)
{
    m_ui->cbType->clear();
    m_ui->cbType->addItems(types);
    m_ui->cbType->setCurrentIndex(-1);
    m_ui->cbType->setEditText(QString());
}

void TariffBoxes::clearNumbers()
{
    for (QLineEdit *e : numberBoxes())
        e->clear();
}

void TariffBoxes::acceptDigitsOnly()
{
    for (QLineEdit *e : numberBoxes())
        e->installEventFilter(new DigitKeyFilter(e));
}

} // namespace quorvel
