/*
 * Looks up varchar widths in the schema and refuses typed text that exceeds them, after dropping
 * control characters other than tab, line feed and carriage return.
 */
#include "core/columnwidth.h"

#include <algorithm>

#include "core/schema.h"

namespace quorvel {

using namespace Qt::StringLiterals;

int columnWidth(const QString &table, const QString &column)
{
    const TableDef *t = Schema::table(table);
    if (!t)
        return 0;
    for (const ColumnDef &c : t->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type == ColType::Varchar ? c.size : 0;
    }
    return 0;
}

QString tooLongMessage(const QString &field, int width)
{
    return field + u"长度不能超过%1个字符！"_s.arg(width);
}

QString tooLongRefusal(const QString &value, int width, const QString &field)
{
    // varchar(n) counts characters on both backends: a character outside the BMP is one, not two.
    if (width > 0 && value.size() > width && value.toUcs4().size() > width)
        return tooLongMessage(field, width);
    return {};
}

namespace {
bool droppedControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
}
} // namespace

QString withoutControls(QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), droppedControl))
        text.removeIf(droppedControl);
    return text;
}

QString typedKey(const QString &typed)
{
    return withoutControls(typed).trimmed();
}

QString fitText(QString &value, const QString &table, const QString &column, const QString &field)
{
    value = withoutControls(std::move(value));
    return tooLongRefusal(value, columnWidth(table, column), field);
}

} // namespace quorvel
