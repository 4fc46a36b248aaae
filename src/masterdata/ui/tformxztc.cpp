#include "masterdata/ui/tformxztc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"
#include "widgets/masterdatamodel.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFormxztc::TFormxztc(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_packages(*context.db, *context.session)
{
    setObjectName(u"Formxztc"_s);
    setWindowTitle(u"新增套餐"_s);

    m_name = makeLineEdit(this, packagebox::name(), columnWidth(u"tcmlb"_s, u"tcmc"_s));
    m_price = makeLineEdit(this, packagebox::price(), 18);
    m_quantity = makeLineEdit(this, packagebox::quantity(), 18);
    NumericKeyFilter::install(m_price);
    NumericKeyFilter::install(m_quantity);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"套餐名称"_s, this));
    top->addWidget(m_name, 2);
    top->addWidget(new QLabel(u"套餐单价："_s, this));
    top->addWidget(m_price, 1);
    top->addWidget(new QLabel(u"数量"_s, this));
    top->addWidget(m_quantity, 1);

    auto *itemsGroup = makeGroupBox(this, u"GroupBox1"_s, u"消费项目清单"_s);
    m_search = makeLineEdit(itemsGroup, u"edtSearch"_s, columnWidth(u"sfxmb"_s, u"Pyjsm"_s));
    m_class = new QComboBox(itemsGroup);
    m_class->setObjectName(u"cbClass"_s);
    m_items = new MasterDataGrid(itemsGroup);
    m_items->setObjectName(u"DBGrid1"_s);
    m_items->setReadOnlyRows(Packages::chargeItemsDef(), {});
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"拼音检索码/名称"_s, itemsGroup));
    filterRow->addWidget(m_search, 1);
    filterRow->addWidget(new QLabel(u"查看类别"_s, itemsGroup));
    filterRow->addWidget(m_class, 1);
    auto *itemsLayout = new QVBoxLayout(itemsGroup);
    itemsLayout->addLayout(filterRow);
    itemsLayout->addWidget(m_items, 1);

    m_set = makeButton(this, u"btnSet"_s, u"设置>>>"_s);
    auto *unset = makeButton(this, u"btnUnset"_s, u"<<<取消"_s);
    auto *back = makeButton(this, u"btnReturn"_s, u"返回"_s);
    auto *commands = new QVBoxLayout;
    commands->addStretch();
    commands->addWidget(m_set);
    commands->addWidget(unset);
    commands->addStretch();
    commands->addWidget(back);

    m_chosen = new MasterDataGrid(this);
    m_chosen->setObjectName(u"DBGrid2"_s);
    m_chosen->setReadOnlyRows(Packages::chosenDef(), {});

    auto *middle = new QHBoxLayout;
    middle->addWidget(itemsGroup, 3);
    middle->addLayout(commands);
    middle->addWidget(m_chosen, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    connect(m_set, &QPushButton::clicked, this, &TFormxztc::addItem);
    connect(unset, &QPushButton::clicked, this, &TFormxztc::removeItem);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &TFormxztc::showPackage);
    connect(m_search, &QLineEdit::textChanged, this, &TFormxztc::search);
    connect(m_class, &QComboBox::activated, this, &TFormxztc::classChosen);
    connect(m_items, &QAbstractItemView::doubleClicked, this, &TFormxztc::takeItemPrice);
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_search),
             static_cast<QWidget *>(m_items), static_cast<QWidget *>(m_set)})
        w->installEventFilter(this);

    showingDbErrors([this] {
        showItems(m_packages.chargeItems());
        m_class->addItems(m_packages.classes());
    });
    m_class->setCurrentIndex(0);
    m_quantity->setText(u"1"_s);
    m_name->setFocus();
}

void TFormxztc::open(const AppContext &context, QWidget *parent)
{
    TFormxztc dialog(context, parent);
    dialog.exec();
}

void TFormxztc::showItems(const QList<TableRow> &rows)
{
    m_items->setReadOnlyRows(Packages::chargeItemsDef(), rows);
}

void TFormxztc::showPackage()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_chosen->setReadOnlyRows(Packages::chosenDef(), {});
        return;
    }
    showingDbErrors([&] { m_chosen->setReadOnlyRows(Packages::chosenDef(), m_packages.items(name)); });
}

void TFormxztc::search()
{
    showingDbErrors([this] { showItems(m_packages.searchChargeItems(m_search->text(), m_class->currentText())); });
}

void TFormxztc::classChosen()
{
    showingDbErrors([this] { showItems(m_packages.chargeItemsOfClass(m_class->currentText())); });
}

void TFormxztc::takeItemPrice()
{
    const auto item = m_items->currentRow();
    if (item && m_price->text().isEmpty())
        m_price->setText(item->money(u"yhhdj"_s).toPlainString());
}

void TFormxztc::moveItem(int step)
{
    const int rows = m_items->rowCount();
    if (rows == 0)
        return;
    const int current = m_items->currentIndex().row();
    const int next = qBound(0, current < 0 ? 0 : current + step, rows - 1);
    const int column = qMax(0, m_items->currentIndex().column());
    m_items->setCurrentIndex(m_items->rowsModel()->index(next, column));
    takeItemPrice();
}

void TFormxztc::addItem()
{
    const auto item = m_items->currentRow();
    PackageItemRequest request {
        m_name->text(), m_price->text(), m_quantity->text(), item ? item->text(u"xmmc"_s) : QString()};
    Outcome r;
    if (!showingDbErrors([&] { r = m_packages.check(request); }))
        return;
    m_quantity->setText(request.quantity);
    if (r.ok()) {
        if (!outcome::confirm(r))
            return;
        if (!showingDbErrors([&] { r = m_packages.add(request); }))
            return;
    }
    if (!outcome::show(r, this, outcome::Box::Plain))
        return;
    showPackage();
    m_quantity->setText(u"1"_s);
    m_price->clear();
    m_search->clear();
    m_search->setFocus();
}

void TFormxztc::removeItem()
{
    const auto row = m_chosen->currentRow();
    if (!row)
        return;
    showingDbErrors([&] { m_packages.removeItem(row->iid); });
    showPackage();
}

bool TFormxztc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_search || watched == m_items) {
        // Up and Down walk the item list while the operator keeps typing in the search box.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveItem(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if (!isEnter(key))
        return QDialog::eventFilter(watched, event);
    if (watched == m_name) {
        if (m_name->text().trimmed().isEmpty()) {
            Messages::instance().message(Packages::nameMissingOnEnter());
            m_name->setFocus();
        } else {
            m_search->setFocus();
        }
        return true;
    }
    if (watched == m_search) {
        m_set->setFocus();
        return true;
    }
    if (watched == m_items) {
        takeItemPrice();
        return true;
    }
    if (watched == m_set) {
        m_set->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
