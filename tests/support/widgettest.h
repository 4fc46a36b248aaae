#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "widgets/masterdatagrid.h"
#include "widgets/masterdatamodel.h"

namespace quorvel::test {

// A named child of a window; a missing one fails the test.
template<typename T> T *child(QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Presses a named button of a window; a missing one fails the test.
inline void click(QWidget *w, const QString &button)
{
    auto *b = w->findChild<QPushButton *>(button);
    ASSERT_TRUE(b) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// The column of the grid's current cell.
inline QString currentColumn(MasterDataGrid *grid)
{
    return grid->rowsModel()->def().columns.at(grid->currentIndex().column()).name;
}

// Opens the editor of the current cell, as typing into the grid does.
template<typename T> T *openEditor(MasterDataGrid *grid)
{
    grid->edit(grid->currentIndex());
    const QString column = currentColumn(grid);
    T *editor = grid->findChild<T *>(QStringLiteral("editor_") + column);
    EXPECT_NE(editor, nullptr) << column.toStdString();
    return editor;
}

// Enter commits the cell and moves the cursor on.
inline void enter(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace quorvel::test
