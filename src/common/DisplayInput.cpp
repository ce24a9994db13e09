#include "DisplayInput.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace common::stacking {

namespace {

// Whether the display tells the program of every press.
bool pressesAreFollowed = false;
// The last press of a pointer button on the display.
struct Press {
    QPoint at;
    QElapsedTimer since;
};
Press lastPress;
// Since a key was last pressed on the display (which key is not looked at).
QElapsedTimer lastKeyPress;
// Since the keyboard came to the window of the program that has it, and to the one before.
QElapsedTimer keyboardArrivedNow, keyboardArrivedBefore;
// The window a task bar (or another pager) last asked the window manager to activate.
struct TaskBarRequest {
    quint32 window = 0;
    QElapsedTimer since;
};
TaskBarRequest lastTaskBarRequest;

} // namespace

bool pressesFollowed()
{
    return pressesAreFollowed;
}

std::optional<QPoint> recentPress(int withinMs)
{
    if (!pressesAreFollowed || !lastPress.since.isValid() || lastPress.since.elapsed() > withinMs)
        return std::nullopt;
    return lastPress.at;
}

std::optional<QPoint> pressGivingTheKeyboard(int withinMs)
{
    const std::optional<QPoint> press = recentPress(withinMs);
    // A press before the keyboard came to the window it went to before cannot have given it to
    // the window that has it now.
    if (!press || (keyboardArrivedBefore.isValid() && keyboardArrivedBefore.elapsed() <= lastPress.since.elapsed()))
        return std::nullopt;
    return press;
}

bool userActedWithin(qint64 ms)
{
    return (lastPress.since.isValid() && lastPress.since.elapsed() < ms)
        || (lastKeyPress.isValid() && lastKeyPress.elapsed() < ms);
}

bool askedByTaskBar(const QWidget *window, int withinMs)
{
    if (!window || !lastTaskBarRequest.since.isValid() || lastTaskBarRequest.since.elapsed() > withinMs
        || !window->windowHandle() || window->windowHandle()->winId() != WId(lastTaskBarRequest.window))
        return false;
    // A click after the request is the user's latest word.
    return !lastPress.since.isValid() || lastPress.since.elapsed() > lastTaskBarRequest.since.elapsed();
}

namespace record {

void pressesFollowed(bool on)
{
    pressesAreFollowed = on;
}

void press(const QPoint &at)
{
    lastPress.at = at;
    lastPress.since.start();
}

void keyPress()
{
    lastKeyPress.start();
}

void keyboardArrived()
{
    keyboardArrivedBefore = keyboardArrivedNow;
    keyboardArrivedNow.start();
}

void taskBarRequest(quint32 window)
{
    lastTaskBarRequest.window = window;
    lastTaskBarRequest.since.start();
}

} // namespace record

} // namespace common::stacking
