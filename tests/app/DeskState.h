#pragma once
// What the X server says of the windows the window manager frames, read in one go: their
// stacking, state and place, and which of them holds the keyboard.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

/** One window the window manager frames, as the X server has it. */
struct DeskWindow {
    quint64 id = 0;
    QString title;
    qint64 pid = 0;           // _NET_WM_PID, 0 when not set
    bool viewable = false;    // mapped and all its ancestors mapped
    bool hidden = false;      // minimised (_NET_WM_STATE_HIDDEN)
    bool above = false;       // in the band kept on top (_NET_WM_STATE_ABOVE)
    bool modal = false;       // _NET_WM_STATE_MODAL
    quint64 transientFor = 0; // WM_TRANSIENT_FOR, 0 when none
    QRect frame;              // with the window manager's frame
};

/** The framed windows bottom to top, the one holding the keyboard and the screen's size. */
struct DeskState {
    QList<DeskWindow> stack;
    quint64 focus = 0;   // the framed window holding the X input focus (or one inside it); 0: none
    quint64 active = 0;  // _NET_ACTIVE_WINDOW
    QSize screen;
    bool read = false;   // false when the display could not be read

    const DeskWindow *find(quint64 id) const
    {
        for (const DeskWindow &w : stack)
            if (w.id == id)
                return &w;
        return nullptr;
    }
    qsizetype indexOf(quint64 id) const
    {
        for (qsizetype i = 0; i < stack.size(); ++i)
            if (stack[i].id == id)
                return i;
        return -1;
    }
    /** A text of the whole state, for a failure's message. */
    QString text() const;
};

/** Reads the state of the display `display` (":N"). */
DeskState readDeskState(const QString &display);
