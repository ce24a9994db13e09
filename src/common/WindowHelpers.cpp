/*
 * Reads the cursor position, in a window's coordinates when one is given, and sizes list and combo
 * views. SetListHScroll stores its extent in a widget property that ListHScrollExtent reads back.
 */
#include "WindowHelpers.h"

#include "VbConvert.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QListWidget>
#include <QWidget>
#include <algorithm>

namespace common {

namespace {
const char *const kExtentProperty = "morvaneHScrollExtent";
} // namespace

int GetCursorX(const QWidget *window)
{
    const QPoint p = QCursor::pos();
    return window ? window->mapFromGlobal(p).x() : p.x();
}

int GetCursorY(const QWidget *window)
{
    const QPoint p = QCursor::pos();
    return window ? window->mapFromGlobal(p).y() : p.y();
}

void SetListHScroll(QListWidget *list)
{
    if (!list)
        return;
    const int w = list->width();
    const QFontMetrics fm(list->font());
    for (int i = 0; i < list->count(); ++i) {
        // The first item whose text plus one space is wider than the list sets the extent and ends
        // the scan; lists with no such item keep their earlier settings.
        if (fm.horizontalAdvance(list->item(i)->text() + u' ') > w) {
            // Twice the list width plus one: a list 200 pixels wide gets 401, or 0 when the
            // conversion gives no value.
            const int extent = vb::CLng(2.0 * w + 1).valueOr(0);
            list->setProperty(kExtentProperty, extent);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            return;
        }
    }
}

// 0 for a null list or one SetListHScroll never widened.
int ListHScrollExtent(const QListWidget *list) { return list ? list->property(kExtentProperty).toInt() : 0; }

void SetComboDropWidth(QComboBox *combo, int width)
{
    if (combo && combo->view())
        combo->view()->setMinimumWidth(width);
}

void AutoSizeCombo(QComboBox *combo)
{
    const QFontMetrics fm(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    SetComboDropWidth(combo, widest + 30);
}

} // namespace common
