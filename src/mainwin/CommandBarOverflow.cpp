#include "CommandBarOverflow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace mainwin {

CommandBarOverflow::CommandBarOverflow(QToolBar *bar) : QObject(bar), m_bar(bar)
{
    m_button = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
    if (!m_button)
        return;
    // The button is as narrow as the style's extension mark: a skin's padding of tool buttons
    // would leave no room to draw the mark in it, and an unmarked button is found by no one.
    m_button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    m_button->setToolTip(QStringLiteral("More commands"));
    // The bar's own way (growing over the window below it to show the rest) depends on the room
    // around the bar; a menu of the hidden commands opens wherever the bar stands.
    m_button->installEventFilter(this);
}

QList<QAction *> CommandBarOverflow::hiddenActions() const
{
    QList<QAction *> hidden;
    for (QAction *action : m_bar->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QWidget *shown = m_bar->widgetForAction(action);
        if (!shown || shown->isHidden())
            hidden << action;
    }
    return hidden;
}

QMenu *CommandBarOverflow::openMenu() const
{
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

bool CommandBarOverflow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            showMenu();
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void CommandBarOverflow::showMenu()
{
    const QList<QAction *> hidden = hiddenActions();
    if (hidden.isEmpty())
        return;
    delete m_menu;
    // A child of the button, so that it takes the window's skin.
    m_menu = new QMenu(m_button);
    m_menu->setObjectName(QStringLiteral("CommandBarOverflowMenu"));
    m_menu->addActions(hidden);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->popup(menuPlace(m_button, m_bar->orientation(), m_menu->sizeHint()));
}

QPoint CommandBarOverflow::menuPlace(const QWidget *button, Qt::Orientation barOrientation, const QSize &menu)
{
    // Below the button of a bar across the window, beside the button of a bar down its side;
    // moved back onto the button's screen where it would leave it.
    const QPoint corner = barOrientation == Qt::Horizontal ? button->rect().bottomLeft() + QPoint(0, 1)
                                                           : button->rect().topRight() + QPoint(1, 0);
    QPoint at = button->mapToGlobal(corner);
    if (const QScreen *screen = button->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - menu.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - menu.height())));
    }
    return at;
}

} // namespace mainwin
