/*
 * The helper of visible_lists.sh: watches a running program on an X display (its repaints through
 * the DAMAGE extension, its processor time through /proc), types into it through the XTEST
 * extension, as a user at the keyboard would, and asks its windows to repaint a spot.
 *
 *   visible_lists_probe time WINDOW PID QUIET_MS KEY [seen|changed SEEN X Y W H]
 *                                                        (WINDOW: an id, or "root" for all)
 *       Presses KEY ("space", "alt+s", "ctrl+shift+Tab"; "click" clicks the left button where the
 *       pointer is), then waits until the program has not worked (kept the processor busy for
 *       60 ms and more, or repainted the seen rectangle) for QUIET_MS; prints the seconds from
 *       the key to the end of its last work.
 *   visible_lists_probe pauses WINDOW PID QUIET_MS KEY X Y [seen|changed SEEN X Y W H]
 *       Presses KEY, then asks WINDOW (an id) over and over, one request at a time and at most
 *       one every 50 ms, to repaint the 8 x 8 pixels at X, Y (window coordinates; a spot the
 *       program never paints by itself) until the program has not worked for QUIET_MS. A request
 *       is an Expose event made by the X server (XClearArea; the window has no background, so
 *       nothing is drawn for it): only the program's event loop answers it, by putting the spot
 *       from its backing store back on the window, which DAMAGE reports. A paint of the window
 *       that leaves the spot alone (a progress bar repainted from inside a long run) is no
 *       answer. Prints the longest time from a request to its answer in milliseconds, then the
 *       seconds until the work settled. A request still unanswered 2 s after the work settled
 *       (or after 600 s) is a pause of at least its age: its time is printed with a "+" after
 *       it ("2412+").
 *
 * KEY "-" presses nothing (the work was started by other means).
 *
 * With "seen", the step counts only when the program repainted the rectangle X, Y, W x H of the
 * window SEEN (window coordinates; the list the step re-lists) after the key; with "changed", only
 * when the rectangle shows something else once the work settled than before the key (the number
 * of rows a re-list must change). A key or click that reached nothing, or a step that did not do
 * what it was meant to, prints no figure, says so on standard error and exits 3.
 */
#define _GNU_SOURCE
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Processor time of every thread of `pid`, in nanoseconds. */
static uint64_t cpu_ns(int pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR *dir = opendir(path);
    if (!dir)
        return 0;
    uint64_t sum = 0;
    struct dirent *e;
    while ((e = readdir(dir))) {
        if (e->d_name[0] == '.')
            continue;
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", pid, e->d_name);
        FILE *f = fopen(stat, "r");
        if (!f)
            continue;
        unsigned long long run = 0;
        if (fscanf(f, "%llu", &run) == 1)
            sum += run;
        fclose(f);
    }
    closedir(dir);
    return sum;
}

/* Presses and releases a key combination such as "alt+s" or "shift+Tab", or the left button
 * ("click"). */
static void press(Display *dpy, const char *combo)
{
    if (!strcmp(combo, "click")) {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
        return;
    }
    char buf[128];
    snprintf(buf, sizeof buf, "%s", combo);
    KeyCode codes[8];
    int n = 0;
    for (char *part = strtok(buf, "+"); part && n < 8; part = strtok(NULL, "+")) {
        const char *name = part;
        if (!strcmp(part, "alt"))
            name = "Alt_L";
        else if (!strcmp(part, "ctrl"))
            name = "Control_L";
        else if (!strcmp(part, "shift"))
            name = "Shift_L";
        KeySym sym = XStringToKeysym(name);
        if (sym == NoSymbol) {
            fprintf(stderr, "unknown key %s\n", name);
            exit(2);
        }
        codes[n++] = XKeysymToKeycode(dpy, sym);
    }
    for (int i = 0; i < n; ++i)
        XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
    for (int i = n - 1; i >= 0; --i)
        XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
    XFlush(dpy);
}

/* The spot asked to be repainted, in window coordinates. */
typedef struct {
    int x, y;
} Spot;
enum { SpotSize = 8 };
/* How long a request may wait for its answer once the program has settled, and how long the
 * whole watch may take. */
enum { NoAnswerMs = 2000, LongestRunMs = 600000 };

static int overlaps(const XRectangle *r, int x, int y, int width, int height)
{
    return r->x < x + width && x < r->x + r->width && r->y < y + height && y < r->y + r->height;
}

static int touches(const XRectangle *r, Spot spot)
{
    return overlaps(r, spot.x, spot.y, SpotSize, SpotSize);
}

/* The rectangle a step must be seen to repaint, watched through a damage object of its own. */
typedef struct {
    Damage damage; /* None: no rectangle to watch */
    Window window;
    int x, y, width, height;
    int repainted; /* repainted since it was last cleared */
} Seen;

/* The pixels of the seen rectangle (NULL when they cannot be read); free with XDestroyImage. */
static XImage *pixels(Display *dpy, const Seen *seen)
{
    return XGetImage(dpy, seen->window, seen->x, seen->y, (unsigned)seen->width, (unsigned)seen->height, AllPlanes,
                     ZPixmap);
}

static int samePixels(const XImage *a, const XImage *b)
{
    if (!a || !b || a->bytes_per_line != b->bytes_per_line || a->height != b->height)
        return 0;
    return !memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height);
}

/* Reads the events on their way; returns whether a repaint touched the spot (any repaint when
 * `spot` is NULL). A repaint of the seen rectangle is noted there. */
static int drain(Display *dpy, int damageEvent, const Spot *spot, Seen *seen)
{
    int touched = 0;
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != damageEvent + XDamageNotify)
            continue;
        const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
        if (seen->damage != None && d->damage == seen->damage) {
            if (overlaps(&d->area, seen->x, seen->y, seen->width, seen->height))
                seen->repainted = 1;
        } else if (!spot || touches(&d->area, *spot)) {
            touched = 1;
        }
    }
    return touched;
}

/* Asks the X server for an Expose event of the spot, which only the program answers. */
static void ask(Display *dpy, Window window, Spot spot)
{
    XClearArea(dpy, window, spot.x, spot.y, SpotSize, SpotSize, True);
    XFlush(dpy);
}

int main(int argc, char **argv)
{
    const int ticking = argc > 1 && !strcmp(argv[1], "pauses");
    /* The arguments before "seen SEEN X Y W H" or "changed SEEN X Y W H", when given. */
    const int plain = ticking ? 8 : 6;
    const int watching = argc == plain + 6 && (!strcmp(argv[plain], "seen") || !strcmp(argv[plain], "changed"));
    const int mustChange = watching && !strcmp(argv[plain], "changed");
    if (argc < 6 || (strcmp(argv[1], "time") && !ticking) || (ticking && (argc < 8 || !strcmp(argv[2], "root")))
        || (argc != plain && !watching)) {
        fprintf(stderr, "usage: %s time WINDOW PID QUIET_MS KEY [seen|changed SEEN X Y W H]\n"
                        "       %s pauses WINDOW PID QUIET_MS KEY X Y [seen|changed SEEN X Y W H]\n",
                argv[0], argv[0]);
        return 2;
    }
    const int pid = atoi(argv[3]);
    const double quiet = atof(argv[4]);
    const char *key = argv[5];
    const Spot spot = {ticking ? atoi(argv[6]) : 0, ticking ? atoi(argv[7]) : 0};
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    int damageEvent, damageError, xtestEvent, xtestError, major, minor;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)
        || !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) {
        fprintf(stderr, "the display lacks DAMAGE or XTEST\n");
        return 2;
    }
    /* "root": every window of the display (the program's windows come and go). */
    const Window window = strcmp(argv[2], "root") ? (Window)strtoul(argv[2], NULL, 0) : DefaultRootWindow(dpy);
    /* Every drawing on the window is reported with its rectangle, so that an answer to a request
     * can be told from a repaint elsewhere in the window. */
    Damage damage = XDamageCreate(dpy, window, ticking ? XDamageReportRawRectangles : XDamageReportNonEmpty);
    Seen seen = {None, None, 0, 0, 0, 0, 0};
    if (watching) {
        seen.window = (Window)strtoul(argv[plain + 1], NULL, 0);
        seen.damage = XDamageCreate(dpy, seen.window, XDamageReportRawRectangles);
        seen.x = atoi(argv[plain + 2]);
        seen.y = atoi(argv[plain + 3]);
        seen.width = atoi(argv[plain + 4]);
        seen.height = atoi(argv[plain + 5]);
    }
    XSync(dpy, False);
    /* Repaints already on their way are not this run's. */
    for (double until = now_ms() + 30; now_ms() < until;) {
        if (drain(dpy, damageEvent, NULL, &seen) && !ticking)
            XDamageSubtract(dpy, damage, None, None);
        poll(NULL, 0, 2);
    }
    /* The spot must answer while the program is idle: else it is covered by another window, or
     * not the program's. */
    if (ticking) {
        ask(dpy, window, spot);
        int answered = 0;
        for (double until = now_ms() + 2000; !answered && now_ms() < until; poll(NULL, 0, 2))
            answered = drain(dpy, damageEvent, &spot, &seen);
        if (!answered) {
            fprintf(stderr, "the spot %d,%d of window %s is not repainted on request (covered?)\n", spot.x,
                    spot.y, argv[2]);
            return 1;
        }
    }

    /* VISIBLE_LISTS_VERBOSE=1: every pause over 50 ms on standard error, with its time. */
    const int verbose = getenv("VISIBLE_LISTS_VERBOSE") != NULL;
    seen.repainted = 0;
    XImage *before = mustChange ? pixels(dpy, &seen) : NULL;
    if (mustChange && !before) {
        fprintf(stderr, "the rectangle to watch cannot be read\n");
        return 1;
    }
    const double start = now_ms();
    if (strcmp(key, "-"))
        press(dpy, key);
    /* Work is the processor busy for a stretch: more than a quarter of every 10 ms (a loaded
     * machine shares it out) for 60 ms and more. Shorter bursts (a clock label ticking over,
     * the answer to a request) are not work. */
    double lastWork = start;
    uint64_t lastCpu = cpu_ns(pid);
    double cpuAt = start;
    double busySince = -1;
    double nextAsk = start + 50;
    int asked = 0;
    double askedAt = -1; /* the request not yet answered */
    double longest = 0;
    int unanswered = 0; /* the longest is a request that got no answer */
    for (;;) {
        const double t = now_ms();
        const int seenBefore = seen.repainted;
        seen.repainted = 0;
        if (ticking) {
            if (drain(dpy, damageEvent, &spot, &seen) && askedAt >= 0) {
                if (t - askedAt > longest) {
                    longest = t - askedAt;
                    unanswered = 0;
                }
                if (verbose && t - askedAt > 50)
                    fprintf(stderr, "pause of %.0f ms at %.3f s\n", t - askedAt, (askedAt - start) / 1e3);
                askedAt = -1;
            }
        } else if (drain(dpy, damageEvent, NULL, &seen)) {
            XDamageSubtract(dpy, damage, None, None);
        }
        /* A repaint of the seen rectangle is the step's work too (a short one may keep the
         * processor busy for less than a stretch). */
        if (seen.repainted)
            lastWork = t;
        seen.repainted |= seenBefore;
        if (t - cpuAt >= 10) {
            const uint64_t cpu = cpu_ns(pid);
            const int busy = (double)(cpu - lastCpu) / 1e6 > (t - cpuAt) / 4;
            if (!busy)
                busySince = -1;
            else if (busySince < 0)
                busySince = cpuAt;
            if (busySince >= 0 && t - busySince >= 60)
                lastWork = t;
            lastCpu = cpu;
            cpuAt = t;
        }
        if (t - lastWork >= quiet && (!ticking || (asked > 4 && askedAt < 0)))
            break;
        /* A request the program leaves unanswered once its work has settled (or for the longest
         * run allowed) times out: a pause of at least its age. */
        const int settled = t - lastWork >= quiet;
        if (ticking && askedAt >= 0 && ((settled && t - askedAt >= NoAnswerMs) || t - start > LongestRunMs)) {
            if (t - askedAt > longest) {
                longest = t - askedAt;
                unanswered = 1;
            }
            if (verbose)
                fprintf(stderr, "no answer for %.0f ms at %.3f s\n", t - askedAt, (askedAt - start) / 1e3);
            break;
        }
        if (t - start > LongestRunMs) {
            fprintf(stderr, "the program never settled\n");
            return 1;
        }
        if (ticking && askedAt < 0 && t >= nextAsk) {
            ask(dpy, window, spot);
            askedAt = t;
            ++asked;
            nextAsk = t + 50;
        }
        poll(NULL, 0, 2);
    }
    if (watching && !seen.repainted) {
        fprintf(stderr, "nothing happened: the rectangle %s,%s %sx%s of window %s was not repainted after %s\n",
                argv[plain + 2], argv[plain + 3], argv[plain + 4], argv[plain + 5], argv[plain + 1], key);
        return 3;
    }
    if (mustChange) {
        XImage *after = pixels(dpy, &seen);
        const int same = samePixels(before, after);
        XDestroyImage(before);
        if (after)
            XDestroyImage(after);
        if (same) {
            fprintf(stderr, "nothing changed: the rectangle %s,%s %sx%s of window %s shows what it showed before %s\n",
                    argv[plain + 2], argv[plain + 3], argv[plain + 4], argv[plain + 5], argv[plain + 1], key);
            return 3;
        }
    }
    if (ticking)
        printf("%.0f%s %.3f\n", longest, unanswered ? "+" : "", (lastWork - start) / 1e3);
    else
        printf("%.3f\n", (lastWork - start) / 1e3);
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}
