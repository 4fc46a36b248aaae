/*
 * Builds a package in a modal dialog. The left grid lists charge items, narrowed by search text
 * and class. The right grid shows the items already in the package named in the name box and
 * refreshes whenever that name changes. Adding runs Packages::check, confirms its outcome, then
 * Packages::add, and resets price, quantity and search for the next item. An event filter lets the
 * keyboard drive the flow: Enter moves from name to search to the set button, and Up and Down walk
 * the item list.
 */
#include "masterdata/ui/tformxztc.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "ui_tformxztc.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"
#include "widgets/masterdatamodel.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Both the main Return key and the keypad Enter key count.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFormxztc::TFormxztc(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_packages(*context.db, *context.session)
    , m_ui(std::make_unique<Ui::TFormxztc>())
{
    m_ui->setupUi(this);
    // The name and search boxes are capped at the widths of their database columns.
    m_ui->edtName->setMaxLength(columnWidth(u"tcmlb"_s, u"tcmc"_s));
    NumericKeyFilter::install(m_ui->edtPrice);
    NumericKeyFilter::install(m_ui->edtQuantity);
    m_ui->edtSearch->setMaxLength(columnWidth(u"sfxmb"_s, u"Pyjsm"_s));
    m_ui->DBGrid1->setReadOnlyRows(Packages::chargeItemsDef(), {});
    m_ui->DBGrid2->setReadOnlyRows(Packages::chosenDef(), {});

    connect(m_ui->btnSet, &QPushButton::clicked, this, &TFormxztc::addItem);
    connect(m_ui->btnUnset, &QPushButton::clicked, this, &TFormxztc::removeItem);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->edtName, &QLineEdit::textChanged, this, &TFormxztc::showPackage);
    connect(m_ui->edtSearch, &QLineEdit::textChanged, this, &TFormxztc::search);
    connect(m_ui->cbClass, &QComboBox::activated, this, &TFormxztc::classChosen);
    connect(m_ui->DBGrid1, &QAbstractItemView::doubleClicked, this, &TFormxztc::takeItemPrice);
    // eventFilter tells these four widgets apart by comparing the watched object against them.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->edtName), static_cast<QWidget *>(m_ui->edtSearch),
             static_cast<QWidget *>(m_ui->DBGrid1), static_cast<QWidget *>(m_ui->btnSet)})
        w->installEventFilter(this);

    showingDbErrors([this] {
        showItems(m_packages.chargeItems());
        m_ui->cbClass->addItems(m_packages.classes());
    });
    // The class box starts on its first entry after being filled.
    m_ui->cbClass->setCurrentIndex(0);
    // The quantity defaults to 1 and is reset to 1 after each successful add.
    m_ui->edtQuantity->setText(u"1"_s);
    m_ui->edtName->setFocus();
}

TFormxztc::~TFormxztc() = default;

QLineEdit *TFormxztc::nameBox() const
{
    return m_ui->edtName;
}

QLineEdit *TFormxztc::priceBox() const
{
    return m_ui->edtPrice;
}

QLineEdit *TFormxztc::quantityBox() const
{
    return m_ui->edtQuantity;
}

QLineEdit *TFormxztc::searchBox() const
{
    return m_ui->edtSearch;
}

QComboBox *TFormxztc::classBox() const
{
    return m_ui->cbClass;
}

MasterDataGrid *TFormxztc::itemGrid() const
{
    return m_ui->DBGrid1;
}

MasterDataGrid *TFormxztc::packageGrid() const
{
    return m_ui->DBGrid2;
}

QPushButton *TFormxztc::setButton() const
{
    return m_ui->btnSet;
}

void TFormxztc::open(const AppContext &context, QWidget *parent)
{
    TFormxztc dialog(context, parent);
    dialog.exec();
}

void TFormxztc::showItems(const QList<TableRow> &rows)
{
    m_ui->DBGrid1->setReadOnlyRows(Packages::chargeItemsDef(), rows);
}

void TFormxztc::showPackage()
{
    // The package is looked up by the trimmed name; a blank name empties the right grid without a
    // query.
    const QString name = m_ui->edtName->text().trimmed();
    if (name.isEmpty()) {
        m_ui->DBGrid2->setReadOnlyRows(Packages::chosenDef(), {});
        return;
    }
    showingDbErrors([&] { m_ui->DBGrid2->setReadOnlyRows(Packages::chosenDef(), m_packages.items(name)); });
}

void TFormxztc::search()
{
    // Search combines the typed text with the current class, while classChosen filters by class
    // alone and ignores the search text.
    showingDbErrors(
        [this] { showItems(m_packages.searchChargeItems(m_ui->edtSearch->text(), m_ui->cbClass->currentText())); });
}

void TFormxztc::classChosen()
{
    showingDbErrors([this] { showItems(m_packages.chargeItemsOfClass(m_ui->cbClass->currentText())); });
}

void TFormxztc::takeItemPrice()
{
    const auto item = m_ui->DBGrid1->currentRow();
    // The price is filled only when the box is empty, so a price the operator typed is kept.
    if (item && m_ui->edtPrice->text().isEmpty())
        m_ui->edtPrice->setText(item->money(u"yhhdj"_s).toPlainString());
}

void TFormxztc::moveItem(int step)
{
    const int rows = m_ui->DBGrid1->rowCount();
    if (rows == 0)
        return;
    const int current = m_ui->DBGrid1->currentIndex().row();
    // Example: with 5 rows, current row 4 and step +1, qBound(0, 5, 4) keeps row 4; with no
    // current row (-1), row 0 is chosen whatever the step.
    const int next = qBound(0, current < 0 ? 0 : current + step, rows - 1);
    // The current column is kept, or column 0 when there is none.
    const int column = qMax(0, m_ui->DBGrid1->currentIndex().column());
    m_ui->DBGrid1->setCurrentIndex(m_ui->DBGrid1->rowsModel()->index(next, column));
    // Moving through the list also fills the price when its box is empty.
    takeItemPrice();
}

void TFormxztc::addItem()
{
    const auto item = m_ui->DBGrid1->currentRow();
    // The item name comes from the current left row, or is empty when no row is current; check
    // decides what that means.
    PackageItemRequest request {m_ui->edtName->text(), m_ui->edtPrice->text(), m_ui->edtQuantity->text(),
        item ? item->text(u"xmmc"_s) : QString()};
    Outcome r;
    if (!showingDbErrors([&] { r = m_packages.check(request); }))
        return;
    // The quantity box is rewritten from request.quantity, so any change check makes to the
    // quantity shows there.
    m_ui->edtQuantity->setText(request.quantity);
    // Only an ok check goes on to confirm and add; a failed check skips add and its outcome goes
    // straight to outcome::show.
    if (r.ok()) {
        if (!outcome::confirm(r))
            return;
        if (!showingDbErrors([&] { r = m_packages.add(request); }))
            return;
    }
    // The form is reset for the next item only when show returns true.
    if (!outcome::show(r, this, outcome::Box::Plain))
        return;
    showPackage();
    m_ui->edtQuantity->setText(u"1"_s);
    m_ui->edtPrice->clear();
    m_ui->edtSearch->clear();
    m_ui->edtSearch->setFocus();
}

void TFormxztc::removeItem()
{
    const auto row = m_ui->DBGrid2->currentRow();
    if (!row)
        return;
    // The item is removed by the iid of the right grid's row, then the grid is reloaded by the
    // package name.
    showingDbErrors([&] { m_packages.removeItem(row->iid); });
    showPackage();
}

bool TFormxztc::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keys are consumed, so the search box keeps its cursor and the grid does not also move on
    // its own.
    if (watched == m_ui->edtSearch || watched == m_ui->DBGrid1) {
        // Up and Down walk the item list while the operator keeps typing in the search box.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveItem(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if (!isEnter(key))
        return QDialog::eventFilter(watched, event);
    // Enter on a blank name shows a message and keeps focus there; otherwise focus moves on to the
    // search box.
    if (watched == m_ui->edtName) {
        if (m_ui->edtName->text().trimmed().isEmpty()) {
            Messages::instance().message(Packages::nameMissingOnEnter());
            m_ui->edtName->setFocus();
        } else {
            m_ui->edtSearch->setFocus();
        }
        return true;
    }
    if (watched == m_ui->edtSearch) {
        m_ui->btnSet->setFocus();
        return true;
    }
    // Enter on the item grid copies the item's price instead of passing the key on.
    if (watched == m_ui->DBGrid1) {
        takeItemPrice();
        return true;
    }
    if (watched == m_ui->btnSet) {
        // Enter on the set button clicks it and consumes the key, so the dialog does not also
        // handle it.
        m_ui->btnSet->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
