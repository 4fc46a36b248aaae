#include "widgets/qtmessages.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QSpacerItem>

#include "core/messagecaptions.h"

namespace quorvel {

namespace {

// The objectNames from the focused widget up to its window: a text may have its
// own caption in one window.
QStringList focusedWindows()
{
    QStringList names;
    QWidget *w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            names << w->objectName();
    return names;
}

} // namespace

QString QtMessages::captionFor(const QString &text, const QString &boxCaption)
{
    return messageCaption(text, boxCaption, focusedWindows());
}

int QtMessages::titleWidth(const QString &caption)
{
    // The desktop adds " — " and the program's name to every title but its own.
    const QString name = QGuiApplication::applicationDisplayName();
    const QString shown = name.isEmpty() || caption == name ? caption : caption + QStringLiteral(" \u2014 ") + name;
    QFont font = QApplication::font();
    font.setBold(true); // title bars are often bold and somewhat larger
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const int buttonsAndIcon = 160;
    return QFontMetrics(font).horizontalAdvance(shown) + buttonsAndIcon;
}

std::unique_ptr<QMessageBox> QtMessages::makeBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
    const QString &text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
    // The box sizes itself to its layout's minimum width: a spacer across it holds the caption's room.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

int QtMessages::run(
    QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    const auto box = makeBox(m_parent, icon, caption, text, buttons);
    if (buttons & QMessageBox::No)
        box->setDefaultButton(QMessageBox::No);
    return box->exec();
}

void QtMessages::info(const QString &text)
{
    run(QMessageBox::Information, captionFor(text, QStringLiteral("提示")), text);
}

void QtMessages::message(const QString &text)
{
    run(QMessageBox::Information, captionFor(text, productTitleCaption()), text);
}

bool QtMessages::question(const QString &text)
{
    return run(QMessageBox::Question, captionFor(text, QStringLiteral("询问")), text,
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void QtMessages::error(const QString &text)
{
    run(QMessageBox::Critical, captionFor(text, QStringLiteral("错误")), text);
}

bool QtMessages::input(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setMinimumWidth(titleWidth(caption));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

} // namespace quorvel
