#include "masterdata/ui/tariffboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "widgets/formhelpers.h"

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
            if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= u'0' && text.at(0) <= u'9')) {
                QApplication::beep();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TariffBoxes::TariffBoxes(QWidget *parent)
    : QWidget(parent)
{
    m_holiday = new QComboBox(this);
    m_holiday->setObjectName(u"cbHoliday"_s);
    m_holiday->addItems(Tariffs::holidayFlags());
    m_holiday->setCurrentIndex(-1);
    m_type = makeEditableCombo(this, u"cbType"_s, columnWidth(u"x_csb"_s, u"clx"_s));
    m_jbsj = makeLineEdit(this, u"edtJbsj"_s, 18);
    m_jbjg = makeLineEdit(this, u"edtJbjg"_s, 18);
    m_cgsj = makeLineEdit(this, u"edtCgsj"_s, 18);
    m_cgjg = makeLineEdit(this, u"edtCgjg"_s, 18);
    m_waitsj = makeLineEdit(this, u"edtWaitsj"_s, 18);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char16_t *caption;
        QWidget *box;
        const char16_t *unit;
    } rows[] = {
        {u"是否节假日", m_holiday, u""},
        {u"船类型", m_type, u"（船类型可以直接输入）"},
        {u"基本时间", m_jbsj, u"分钟"},
        {u"基本价格", m_jbjg, u"元"},
        {u"超过时间", m_cgsj, u"分钟"},
        {u"超过价格", m_cgjg, u"元"},
        {u"等待时间", m_waitsj, u"分钟"},
    };
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.caption), this), r, 0);
        grid->addWidget(row.box, r, 1);
        grid->addWidget(new QLabel(QString::fromUtf16(row.unit), this), r, 2);
        ++r;
    }
}

TariffInput TariffBoxes::input() const
{
    return {m_holiday->currentText(), m_type->currentText(), m_jbsj->text(), m_jbjg->text(), m_cgsj->text(),
        m_cgjg->text(), m_waitsj->text()};
}

void TariffBoxes::setInput(const TariffInput &input)
{
    m_holiday->setCurrentIndex(m_holiday->findText(input.sfjr));
    m_type->setEditText(input.clx);
    m_jbsj->setText(input.jbsj);
    m_jbjg->setText(input.jbjg);
    m_cgsj->setText(input.cgsj);
    m_cgjg->setText(input.cgjg);
    m_waitsj->setText(input.waitsj);
}

void TariffBoxes::setTypes(const QStringList &types)
{
    m_type->clear();
    m_type->addItems(types);
    m_type->setCurrentIndex(-1);
    m_type->setEditText(QString());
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

void layOutTariffDialog(QDialog *dialog, TariffBoxes *boxes, const QString &note, const std::function<void()> &save)
{
    auto *saveButton = makeButton(dialog, u"btnSave"_s, u"保存"_s);
    auto *back = makeButton(dialog, u"btnReturn"_s, u"返回"_s);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, save);
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    if (!note.isEmpty())
        buttons->addWidget(new QLabel(note, dialog));
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(boxes);
    layout->addLayout(buttons);
}

} // namespace quorvel
