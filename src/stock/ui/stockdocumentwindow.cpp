/*
 * Drives one stock document window, a receipt or an issue depending on the StockDoc passed in. The
 * constructor labels the form from stockDocDef and wires boxes and buttons, then prepare fills the
 * class list, the previewed document number, the operator and the date. Enter in the price box,
 * the add button or a double-click on the list calls addLine, which passes the selected stock row
 * and the typed values to quorvel::addLine. reloadLines then re-reads the document's lines into
 * m_lineRows and the right grid, and save commits the document and refreshes everything shown.
 */
#include "stock/ui/stockdocumentwindow.h"

#include <QTableView>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "stock/texts.h"
#include "ui_stockdocumentwindow.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

StockDocumentWindow::StockDocumentWindow(const AppContext &context, StockDoc doc, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_doc(doc)
    , m_ui(std::make_unique<Ui::StockDocumentWindow>())
{
    m_ui->setupUi(this);
    const bool receipt = doc == StockDoc::Receipt;
    const StockDocDef &d = stockDocDef(doc);
    setObjectName(receipt ? u"Formcprk"_s : u"Formcpck"_s);
    setWindowTitle(receipt ? u"产品入库"_s : u"产品出库"_s);
    m_ui->GroupBox2->setTitle(receipt ? u"产品入库单"_s : u"产品出库单"_s);
    m_ui->LabelQuantity->setText(d.quantityBox);
    m_ui->LabelPrice->setText(d.priceBox);
    m_ui->LabelOperator->setText(receipt ? u"入库人"_s : u"出库人"_s);
    m_ui->LabelDate->setText(d.dateBox);
    if (receipt) {
        m_ui->LabelHint1->setText(u"提示：输入好入库数量和购进单价后双击下面一行记录！"_s);
        m_ui->LabelHint2->setText(u"提示：添加完这后请"_s);
        m_ui->LabelHint3->setText(u"点击右下边的保存按钮"_s);
    } else {
        m_ui->LabelHint1->setText(u"提示:请先输入好出库数量"_s);
        m_ui->LabelHint2->setText(u"和单价再双击下面"_s);
        m_ui->LabelHint3->setText(u"的一行记录！"_s);
    }
    // The operator box can hold no more characters than the czy column of the working table
    // allows.
    m_ui->Edit5->setMaxLength(columnWidth(d.working, u"czy"_s));
    NumericKeyFilter::install(m_ui->Edit2);
    NumericKeyFilter::install(m_ui->Edit3);
    QPushButton *help = makeHelpButton(this);
    // The help button goes in at position 3 of the button row and comes right after spSkinButton3
    // in tab order.
    m_ui->buttonsLayout->insertWidget(3, help);
    QWidget::setTabOrder(m_ui->spSkinButton3, help);

    m_items = new RowSetModel(stockListGrid(), this);
    m_lines = new RowSetModel(documentLinesGrid(doc), this);
    setReadOnlyGridModel(m_ui->DBGrid1, m_items);
    setReadOnlyGridModel(m_ui->DBGrid2, m_lines);

    connect(m_ui->Edit1, &QLineEdit::textChanged, this,
        [this](const QString &text) { showItems(text, m_ui->ComboBox1->currentText()); });
    // A class shows all its rows, whatever the search box holds.
    connect(m_ui->ComboBox1, &QComboBox::currentTextChanged, this,
        [this](const QString &itemClass) { showItems({}, itemClass); });
    // Only the receipt window moves the focus from the search box to the quantity box on Enter.
    if (receipt)
        connect(m_ui->Edit1, &QLineEdit::returnPressed, m_ui->Edit2, qOverload<>(&QWidget::setFocus));
    connect(m_ui->Edit2, &QLineEdit::returnPressed, m_ui->Edit3, qOverload<>(&QWidget::setFocus));
    connect(m_ui->Edit3, &QLineEdit::returnPressed, this, &StockDocumentWindow::addLine);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &StockDocumentWindow::addLine);
    // A double-click on an empty list adds nothing; otherwise addLine uses the current row, or row
    // 0 when none is current.
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (m_items->rowCount() > 0)
            addLine();
    });
    connect(m_ui->Edit6, &DateEdit::datePicked, this, [this] { m_ui->DBGrid2->setFocus(); });
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &StockDocumentWindow::save);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &StockDocumentWindow::deleteLine);
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &QWidget::close);

    prepare();
}

StockDocumentWindow::~StockDocumentWindow() = default;

void StockDocumentWindow::prepare()
{
    Tdbhouse &db = *context().db;
    removeOrphanStock(db);
    showingDbErrors([&] {
        // The blocker keeps addItems from firing currentTextChanged for each class, so the list is
        // filled once, by the showItems call below.
        const QSignalBlocker block(m_ui->ComboBox1);
        m_ui->ComboBox1->addItems(stockClasses(db));
        m_ui->Edit4->setText(previewNumber(db, *context().session, m_doc));
    });
    m_ui->Edit5->setText(context().session->CurrentOperatorName);
    // Starts with today, quantity 1 and price 0, the same values addLine restores after each
    // successful add.
    m_ui->Edit6->setDate(Clock::today());
    showItems({}, m_ui->ComboBox1->currentText());
    m_ui->Edit2->setText(u"1"_s);
    m_ui->Edit3->setText(u"0"_s);
    reloadLines();
    m_ui->Edit1->setFocus();
}

void StockDocumentWindow::showItems(const QString &text, const QString &itemClass)
{
    // The query is remembered so refreshStock can repeat it after a save changes the stock.
    m_listText = text;
    m_listClass = itemClass;
    // The list is a help to pick from: a failed search leaves it as it was.
    try {
        // Only DbError is swallowed here; any other exception leaves this method.
        m_items->setRecords(findStock(*context().db, text, itemClass));
    } catch (const DbError &) {
        return;
    }
    if (m_items->rowCount() > 0)
        m_ui->DBGrid1->selectRow(0);
}

void StockDocumentWindow::reloadLines()
{
    showingDbErrors([&] {
        // m_lineRows keeps each line's iid next to the model, because deleteLine needs the iid of
        // the chosen line.
        m_lineRows = documentLines(*context().db, *context().session, m_doc);
        m_lines->setRecords(m_lineRows);
    });
}

void StockDocumentWindow::addLine()
{
    StockLineEntry entry;
    // With no current cell the first row is used; with an empty list, entry's item fields stay
    // empty and the entry is still passed on.
    const int row = m_ui->DBGrid1->currentIndex().isValid() ? m_ui->DBGrid1->currentIndex().row() : 0;
    if (row < m_items->rowCount()) {
        const QVariantMap &item = m_items->row(row);
        entry.xmmc = item.value(u"xmmc"_s).toString();
        entry.pyjsm = item.value(u"pyjsm"_s).toString();
        entry.cplb = item.value(u"cplb"_s).toString();
        entry.dw = item.value(u"dw"_s).toString();
    }
    entry.quantity = m_ui->Edit2->text();
    entry.price = m_ui->Edit3->text();
    entry.operatorName = m_ui->Edit5->text();
    entry.date = m_ui->Edit6->text();
    Outcome added;
    // A database failure, or a false result from outcome::show, returns early with the boxes
    // untouched.
    if (!showingDbErrors([&] { added = quorvel::addLine(*context().db, *context().session, m_doc, entry); }))
        return;
    if (!outcome::show(added, this))
        return;
    if (m_ui->Edit3->text().trimmed().isEmpty())
        m_ui->Edit3->setText(u"0"_s);
    // An emptied date box is set to today; a filled one keeps its date for the next line, while
    // quantity and price are reset below.
    if (m_ui->Edit6->text().trimmed().isEmpty())
        m_ui->Edit6->setDate(Clock::today());
    reloadLines();
    m_ui->Edit1->clear();
    m_ui->Edit2->setText(u"1"_s);
    m_ui->Edit3->setText(u"0"_s);
    m_ui->Edit1->setFocus();
}

void StockDocumentWindow::deleteLine()
{
    const QModelIndex current = m_ui->DBGrid2->currentIndex();
    // With no current cell the first line is taken; QList::value gives an empty Row for an index
    // past the end.
    if (m_lineRows.isEmpty())
        return;
    const Row line = m_lineRows.value(current.isValid() ? current.row() : 0);
    if (!Messages::instance().question(stocktext::deleteLineQuestion(dbText(line.value(u"xmmc"_s)))))
        return;
    const qint64 iid = dbInt(line.value(u"iid"_s));
    // The lines are reloaded whatever the outcome, so the grid follows the stored state.
    showingDbErrors([&] { outcome::show(quorvel::deleteLine(*context().db, *context().session, m_doc, iid), this); });
    reloadLines();
}

void StockDocumentWindow::save()
{
    // An empty document is not saved, and no message is shown.
    if (m_lines->rowCount() == 0)
        return;
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        const Result<QString> saved = saveDocument(db, *context().session, m_doc);
        // Only a successful save re-reads the preview number; after a failure Edit4 keeps the
        // number it shows.
        if (saved.ok())
            m_ui->Edit4->setText(previewNumber(db, *context().session, m_doc));
        outcome::show(saved, this);
    });
    reloadLines();
    refreshStock();
}

void StockDocumentWindow::refreshStock()
{
    // The list shows the stock as stored now, on the row it was on.
    const int row = m_ui->DBGrid1->currentIndex().isValid() ? m_ui->DBGrid1->currentIndex().row() : 0;
    showItems(m_listText, m_listClass);
    if (row < m_items->rowCount())
        m_ui->DBGrid1->selectRow(row);
}

} // namespace quorvel
