/*
 * Shows a modal pick list of the cards a top-up search found, as a grid of number and holder, and
 * records the row the operator closes with. pick builds the dialog, runs it and returns chosen().
 * Enter on the grid, a double click and the button all go through choose. choose accepts only when
 * there is a valid current row.
 */
#include "cards/ui/tformczkhcx.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "ui_tformczkhcx.h"
#include "widgets/rowsetmodel.h"

namespace quorvel {

TFormczkhcx::TFormczkhcx(const QList<TopUpCard> &cards, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormczkhcx>())
{
    m_ui->setupUi(this);
    m_model
        = new RowSetModel(GridDef {{{.name = QStringLiteral("khkh"), .caption = QStringLiteral("卡号"), .width = 160},
                              {.name = QStringLiteral("khmc"), .caption = QStringLiteral("姓名"), .width = 160}}},
            this);
    // The grid rows keep the order of cards, so a chosen row number is also an index into the
    // caller's list.
    QList<QVariantMap> rows;
    for (const TopUpCard &c : cards)
        rows << QVariantMap {{QStringLiteral("khkh"), c.khkh}, {QStringLiteral("khmc"), c.khmc}};
    m_model->setRows(rows);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The first card starts current, so an immediate Enter picks it. An empty list leaves no
    // current row.
    if (!cards.isEmpty())
        m_ui->DBGrid1->setCurrentIndex(m_model->index(0, 0));
    m_ui->DBGrid1->installEventFilter(this);
    connect(m_ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &TFormczkhcx::choose);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormczkhcx::choose);
}

TFormczkhcx::~TFormczkhcx() = default;

std::optional<int> TFormczkhcx::pick(QWidget *parent, const QList<TopUpCard> &cards)
{
    TFormczkhcx dialog(cards, parent);
    // The result of exec is not used. chosen() stays nullopt unless choose ran, as after Esc.
    dialog.exec();
    return dialog.chosen();
}

void TFormczkhcx::choose()
{
    const QModelIndex current = m_ui->DBGrid1->currentIndex();
    // Without a current row the dialog stays open.
    if (!current.isValid())
        return;
    m_chosen = current.row();
    accept();
}

bool TFormczkhcx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
