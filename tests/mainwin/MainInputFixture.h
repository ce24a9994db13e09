#pragma once
// The main window as the input tests drive it: shown as the start-up shows it, its folder tree
// walked to a folder, its command bar's buttons and its views' items clicked where they lie.
#include "ComboInput.h"
#include "CommandBars.h"
#include "FolderTree.h"
#include "ListViewEditable.h"
#include "ListViewEditableWidget.h"
#include "MainCommands.h"
#include "WindowFixture.h"
#include "NamedFileLists.h"
#include "frmListMan.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QFileSystemModel>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <cmath>
#include <memory>
#include <vector>

inline QStringList sortedNames(const filelist::ListViewEditable &list)
{
    QStringList names;
    for (int32_t i = 1; i <= list.ListItems().Count(); ++i)
        names << list.ListItems().Item(i).Text;
    names.sort();
    return names;
}

// The rectangle of an item's check box in a view, as the view's style lays the item out.
inline QRect checkBoxRect(const QAbstractItemView &view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
                      | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
    option.text = index.data().toString();
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    option.widget = &view;
    if (const auto *list = qobject_cast<const QListView *>(&view); list && list->viewMode() == QListView::IconMode) {
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
    }
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
}

class MainInputTest : public WindowFixture {
public:
    /** The window as the start-up shows it: loaded first, then shown at the size it takes by
     *  itself. */
    std::unique_ptr<mainwin::frmMain> openShown()
    {
        auto w = std::make_unique<mainwin::frmMain>(state);
        w->Load();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    /** A settings file that makes the window start in `folder`, in the report view. */
    void startIn(const QString &folder)
    {
        QStringList lines(24);
        lines[0] = folder;
        lines[4] = QStringLiteral("Report");
        writeSettings(lines);
    }

    /** The tree's item of a folder once the tree has read it from disk, in view. */
    QModelIndex treeItem(mainwin::frmMain &w, const QString &path)
    {
        QModelIndex found;
        waitFor([&] {
            found = findIndex(*w.ftv, path);
            return found.isValid() && w.ftv->visualRect(found).isValid();
        });
        if (found.isValid())
            w.ftv->scrollTo(found);
        return found;
    }

    static QModelIndex findIndex(const mainwin::FolderTree &tree, const QString &path)
    {
        // Walk down from the top along the path's folders.
        QModelIndex parent;
        const QAbstractItemModel *model = tree.model();
        QModelIndex at;
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            if (path.startsWith(i.data(Qt::UserRole + 1).toString()))
                at = i;
        }
        while (at.isValid() && at.data(Qt::UserRole + 1).toString() != path) {
            QModelIndex next;
            const_cast<mainwin::FolderTree &>(tree).expand(at);
            for (int r = 0; r < model->rowCount(at); ++r) {
                const QModelIndex i = model->index(r, 0, at);
                const QString p = i.data(Qt::UserRole + 1).toString();
                if (path == p || path.startsWith(p + u'/'))
                    next = i;
            }
            at = next;
        }
        return at;
    }

    /** Clicks the command bar's button of a command. */
    static void pressCommand(mainwin::frmMain &w, int32_t id)
    {
        QAction *action = w.CommandBars1->FindControl(id);
        QWidget *button = nullptr;
        for (QToolBar *bar : w.findChildren<QToolBar *>())
            if (QWidget *b = bar->widgetForAction(action); b && b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    static void clickAt(QAbstractItemView &view, const QPoint &point)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, point);
    }
};
