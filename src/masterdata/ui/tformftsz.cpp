/*
 * Runs the boat setup window over Boats. The grid edits m_boats.table(), the batch row builds a
 * BoatBatch for generate, and extra commands clear all boats, bind a card ID or open the type
 * price window. The chosen type decides both the type Boats works with and the values of a newly
 * appended grid row, so typeChosen runs once in the constructor before the table is set. The card
 * and price dialogs are std::function members with defaults built here, replaceable through the
 * setters.
 */
#include "masterdata/ui/tformftsz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session.h"
#include "masterdata/ui/tformfyxg.h"
#include "masterdata/ui/tformxgid.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormftsz::TFormftsz(const AppContext &context, QWidget *parent)
    // The grid deletes with its own key; no delete command and no help here.
    : MasterDataWindow(context, u"Formftsz"_s, u"船号设置"_s, Command::Add | Command::Save | Command::Back, parent)
    , m_boats(*context.db, *context.session)
    , m_cardIdDialog([](QWidget *p, const QString &boat) { return TFormxgid::ask(p, boat); })
    , m_priceWindow([context](QWidget *p, bool fromBoatSetup) { TFormfyxg::open(context, fromBoatSetup, p); })
{
    auto *batch = makeGroupBox(this, u"GroupBox1"_s, u"批量设置船号"_s);
    m_from = makeLineEdit(batch, u"edtFrom"_s, 9);
    m_to = makeLineEdit(batch, u"edtTo"_s, 9);
    NumericKeyFilter::install(m_from);
    NumericKeyFilter::install(m_to);
    m_type = new QComboBox(batch);
    m_type->setObjectName(u"cbType"_s);
    m_type->setMinimumWidth(120);
    m_letter = new QComboBox(batch);
    m_letter->setObjectName(u"cbLetter"_s);
    m_letter->addItems(Boats::letters());
    auto *noLetter = makeButton(batch, u"btnNoLetter"_s, u"船号字母为空"_s);
    auto *start = makeButton(batch, u"btnGenerate"_s, u"开始生成"_s);
    auto *row = new QHBoxLayout(batch);
    row->addWidget(new QLabel(u"船号从"_s, batch));
    row->addWidget(m_from);
    row->addWidget(new QLabel(u"到"_s, batch));
    row->addWidget(m_to);
    row->addWidget(new QLabel(u"类型"_s, batch));
    row->addWidget(m_type);
    row->addWidget(new QLabel(u"船号字母标识"_s, batch));
    row->addWidget(m_letter);
    row->addWidget(noLetter);
    row->addWidget(start);
    row->addStretch();

    auto *notes = new QHBoxLayout;
    notes->addWidget(new QLabel(u"提示：船号不能为中文！！！"_s, this));
    notes->addWidget(new QLabel(u"船命名规则：船号+空格+类型 如A01的船号命名如下：A01 双人船。"_s, this));
    notes->addStretch();
    // The batch box and notes go above the existing content only when the base layout is a
    // QVBoxLayout; otherwise they are created but not placed.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
        box->insertWidget(0, batch);
        box->insertLayout(1, notes);
    }

    auto *clear = addCommand(u"btnClear"_s, u"清空数据"_s);
    auto *card = addCommand(u"btnCardId"_s, u"船号对应卡ID号"_s);
    auto *price = addHiddenCommand(u"btnPrice"_s, u"费用修改"_s);

    connect(noLetter, &QPushButton::clicked, this, [this] { m_letter->setCurrentIndex(-1); });
    connect(start, &QPushButton::clicked, this, &TFormftsz::generate);
    connect(clear, &QPushButton::clicked, this, &TFormftsz::clearAll);
    connect(card, &QPushButton::clicked, this, &TFormftsz::bindCardId);
    connect(price, &QPushButton::clicked, this, &TFormftsz::changePrices);

    grid()->setAppendOnEnterAtEnd(true);
    // A new grid row takes its values from the type chosen at the moment the row is added.
    grid()->setNewRowValues([this] { return Boats::newRowValues(m_type->currentText()); });
    grid()->installEventFilter(this);

    showingDbErrors([this] { m_type->addItems(m_boats.types()); });
    m_letter->setCurrentIndex(-1);
    connect(m_type, &QComboBox::currentTextChanged, this, &TFormftsz::typeChosen);
    // Called directly because the first addItems had already changed the current text before this
    // connection existed.
    typeChosen();
    setTable(&m_boats.table());
}

void TFormftsz::typeChosen()
{
    showingDbErrors([this] { m_boats.chooseType(m_type->currentText()); });
}

void TFormftsz::generate()
{
    const BoatBatch batch {m_from->text(), m_to->text(), m_type->currentText(), m_letter->currentText()};
    Outcome r;
    // A database error ends here once it has been shown. Otherwise the outcome is shown whether or
    // not it succeeded, and the grid reloads only on success.
    if (!showingDbErrors([&] { r = m_boats.generate(batch, m_boats.setupPrice()); }))
        return;
    if (r.ok())
        grid()->reload();
    outcome::show(r, this, outcome::Box::Plain);
}

void TFormftsz::clearAll()
{
    qint64 boats = 0;
    // Nothing is asked when there are no boats or when counting failed.
    if (!showingDbErrors([&] { boats = m_boats.count(); }) || boats == 0)
        return;
    if (!Messages::instance().question(Boats::clearQuestion()))
        return;
    showingDbErrors([this] { m_boats.clearAll(); });
    grid()->reload();
}

void TFormftsz::bindCardId()
{
    // saveCurrent first writes pending edits, so a newly typed boat gets its iid; a row still at
    // iid 0 has nothing to bind to.
    if (grid()->rowCount() == 0 || !grid()->saveCurrent())
        return;
    const auto boat = grid()->currentRow();
    if (!boat || boat->iid == 0 || !m_cardIdDialog)
        return;
    const auto id = m_cardIdDialog(this, boat->text(u"fjh"_s));
    // An empty optional means the dialog was cancelled.
    if (!id)
        return;
    showingDbErrors([&] {
        const Outcome r = m_boats.setCardId(boat->iid, *id);
        if (!r.ok())
            outcome::show(r, this, outcome::Box::Plain);
    });
    // The grid reloads even after a refusal, so it shows what the database now holds.
    grid()->reload();
}

void TFormftsz::changePrices()
{
    if (!m_priceWindow)
        return;
    // true makes the price window's saves reprice the boats of the type, and the reload shows the
    // new prices.
    m_priceWindow(this, true);
    grid()->reload();
}

bool TFormftsz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The exact modifier comparison lets only Ctrl+Delete through; plain Delete and
        // Ctrl+Shift+Delete go on to the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            grid()->removeCurrent();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, event);
}

} // namespace quorvel
