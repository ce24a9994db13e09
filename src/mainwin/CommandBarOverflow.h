#pragma once
/**
 * A tool bar narrower than its buttons (a small screen, a narrow window) hides those at its end
 * and shows its "»" button instead. That button is drawn here whatever padding the skin gives tool
 * buttons, and a click on it opens a menu of the commands the bar hides now; each runs as its
 * button would (the same action). Nothing of a bar that shows all its buttons changes.
 */
#include <QList>
#include <QObject>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

class QAction;
class QToolBar;

namespace mainwin {

class CommandBarOverflow : public QObject {
    Q_OBJECT
public:
    explicit CommandBarOverflow(QToolBar *bar);

    /** The bar's "»" button (shown by the bar only while it hides a command), or null. */
    QToolButton *button() const { return m_button; }
    /** The bar's commands whose buttons it does not show now, in the bar's order. */
    QList<QAction *> hiddenActions() const;
    /** The menu opened by the last click on the button while it is open, else null. */
    QMenu *openMenu() const;
    /** Where a menu of size `menu` opens for `button` of a bar laid out `barOrientation`, on the
     *  screen. */
    static QPoint menuPlace(const QWidget *button, Qt::Orientation barOrientation, const QSize &menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMenu();

    QToolBar *m_bar;
    QPointer<QToolButton> m_button;
    QPointer<QMenu> m_menu;
};

} // namespace mainwin
