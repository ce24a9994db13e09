// A rename (a move, the renamer of the list and rename runs, a copy's commit), stopped in every
// gap between two of its system calls in turn while another program creates, saves over or
// appends to the new name under either spelling: on ext4 (the temporary folder), on tmpfs, on ext4
// answering as a file system with hard links but no rename that does not replace, and on a real
// exFAT file system, answering there as exfat-fuse does (no rename without replacing) and as the
// kernel's card drivers do. After each: nothing either program wrote is lost, a success is
// reported only when the item has its new name, no empty placeholder is left, and a name the
// failure should give (a temporary the item is under, where another program's bytes are kept) is
// given. It prints how many runs each place took, and the one window left open.
#include "ExfatMount.h"
#include "Fso.h"
#include "FsoCalls.h"
#include "FsoCaseSupport.h"
#include "TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using fsocase::Driver;
using fsocase::entries;
using fsocase::shown;

namespace {

// A fresh tmpfs for the test, mounted in a temporary folder; needs root.
class Tmpfs {
public:
    Tmpfs()
    {
        if (::geteuid() != 0)
            m_why = "needs root to mount a tmpfs";
        else if (!m_dir.isValid())
            m_why = "no temporary folder to mount a tmpfs on";
        else if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=8m") != 0)
            m_why = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
        else
            m_ok = true;
    }
    ~Tmpfs()
    {
        if (m_ok)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    std::string why() const { return m_why; }
    QString path() const { return m_dir.path(); }

private:
    testfiles::TempDir m_dir;
    std::string m_why;
    bool m_ok = false;
};

// What another program does to the new name (under one spelling) in the gap.
enum class Act { Create, SaveOver, Append };

const char *actName(Act act)
{
    switch (act) {
    case Act::Create: return "creates it (O_EXCL)";
    case Act::SaveOver: return "saves by renaming a new file over it";
    case Act::Append: return "opens it to append (or create)";
    }
    return "";
}

constexpr QByteArrayView ItemBytes = "the item's own bytes";
constexpr QByteArrayView ActBytes = "what the other program wrote";

// The state of one run, shared with the hook and the rename stand-in.
struct Run {
    int actAt = -1;        // the gap to act in
    bool acted = false;    // the gap came
    bool wrote = false;    // the act put its bytes somewhere
    bool replaced = false; // the act saved over an existing entry (the item's own bytes may go)
    bool beforePlainRename = false;  // the gap acted in comes before a rename that replaces
    int gaps = 0;          // gaps seen
    Act act = Act::Create;
    int dir = -1;          // the folder, held
    QByteArray spelled;    // the name the act takes
    Driver driver = Driver::Fuse;
    bool foldsCase = false;
    bool noFlags = false;  // the rename answers EINVAL to any flags, as some FUSE drivers do
    int placeholder = -1;  // a file the rename made new (O_EXCL) and holds open
    QByteArray placeholderName;  // its name in its folder
    bool driverFault = false;  // the act was left out: exfat-fuse would end (see actNow)
};
Run g_run;

void actNow()
{
    Run &r = g_run;
    r.acted = true;
    const char *name = r.spelled.constData();
    // exfat-fuse ends (every later call answers ENOTCONN, the card is gone until mounted again)
    // when a file is renamed over one spelling of a name whose entry is open under another: the
    // save is not made and nothing on the card is lost, but nothing after it could be looked at.
    if (r.act == Act::SaveOver && r.driver == Driver::Fuse && r.foldsCase && r.placeholder >= 0
        && r.placeholderName != r.spelled
        && QString::fromUtf8(r.placeholderName).toCaseFolded() == QString::fromUtf8(r.spelled).toCaseFolded()) {
        r.driverFault = true;
        return;
    }
    switch (r.act) {
    case Act::Create: {
        const int fd = ::openat(r.dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            r.wrote = ::write(fd, ActBytes.data(), size_t(ActBytes.size())) == ActBytes.size();
            ::close(fd);
        }
        break;
    }
    case Act::SaveOver: {
        const int fd = ::openat(r.dir, "zz.saving", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            break;
        const bool whole = ::write(fd, ActBytes.data(), size_t(ActBytes.size())) == ActBytes.size();
        ::close(fd);
        // Saving over the item itself replaces its bytes, as the program saving means to.
        if (const int old = ::openat(r.dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC); old >= 0) {
            char bytes[64] = {};
            const ssize_t n = ::read(old, bytes, sizeof bytes - 1);
            r.replaced = n > 0 && QByteArrayView(bytes, n).contains(ItemBytes);
            ::close(old);
        }
        if (whole && ::renameat(r.dir, "zz.saving", r.dir, name) == 0)
            r.wrote = true;
        else
            ::unlinkat(r.dir, "zz.saving", 0);
        break;
    }
    case Act::Append: {
        const int fd = ::openat(r.dir, name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            r.wrote = ::write(fd, ActBytes.data(), size_t(ActBytes.size())) == ActBytes.size();
            ::close(fd);
        }
        break;
    }
    }
}

void gap(int index, const char *)
{
    g_run.gaps = index + 1;
    if (index == g_run.actAt)
        actNow();
}

// The system's openat and close, noting the file the rename makes new and holds open.
int openat(int dir, const char *name, int flags, mode_t mode)
{
    const int fd = ::openat(dir, name, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL) && g_run.placeholder < 0) {
        g_run.placeholder = fd;
        const QByteArray path(name);
        g_run.placeholderName = path.mid(path.lastIndexOf('/') + 1);
    }
    return fd;
}

int close(int fd)
{
    if (fd == g_run.placeholder)
        g_run.placeholder = -1;
    return ::close(fd);
}

// The file system's rename, as the driver answers, noting whether the gap acted in came just
// before a rename that replaces (the one over a placeholder).
int rename(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    if (fso::sys::g_gapIndex - 1 == g_run.actAt && flags == 0)
        g_run.beforePlainRename = true;
    if (g_run.noFlags && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    if (g_run.driver == Driver::Kernel)
        return fsocase::kernelRename(fromDir, from, toDir, to, flags);
    return ::renameat2(fromDir, from, toDir, to, flags);
}

// Asks the driver afresh for the size of every entry of `folder`: exfat-fuse's kernel side keeps
// each spelling of a name as a file of its own, and one spelling may still show the size it had
// before another program wrote through another.
void freshen(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        struct statx sx;
        ::statx(::dirfd(listing), entry->d_name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx);
    }
    ::closedir(listing);
}

struct Case {
    const char *what;
    const char *from, *to;
    bool isFolder;
};

constexpr Case Cases[] = {
    {"a file to a new name", "a.txt", "b.txt", false},
    {"a file to another spelling of its name", "IMG_0001.JPG", "img_0001.jpg", false},
    {"a folder to another spelling of its name", "DCIM", "dcim", true},
    {"a folder to a new name", "Folder", "Other", true},
};

// The ways the program gives an item a name: a move, the renamer of the list and rename runs,
// and a copy's commit (its temporary given the target's name; only to a new name).
enum class Way { Move, Renamer, Copy };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Move: return "MoveFile";
    case Way::Renamer: return "ItemRenamer";
    case Way::Copy: return "CopyFile";
    }
    return "";
}

QString upper(const char *name)
{
    return QString::fromUtf8(name).toUpper();
}

// Where the tests run: a folder of a file system and how its driver answers.
struct Place {
    std::string what;
    QString folder;
    Driver driver;
    bool foldsCase;
    bool noFlags = false;  // a file system with hard links but no rename without replacing
};

// What the gaps came to in one place.
struct Tally {
    int runs = 0;
    int knownWindow = 0;  // lost in the one window left (see the test's comment)
    int driverFaults = 0; // acts left out, as exfat-fuse would end
    std::vector<std::string> failures;
};

// One run: the case's item made in a folder of its own, the rename stopped in gap `at` for the
// act; false when the run had no such gap.
bool runOnce(const Place &place, const Case &c, Way way, Act act, const QByteArray &spelled, int at, int number,
             Tally &tally)
{
    const QString folder = place.folder + QStringLiteral("/run") + QString::number(number);
    if (c.isFolder)
        testfiles::writeFile(folder + u'/' + QLatin1String(c.from) + QStringLiteral("/inside"), ItemBytes.toByteArray());
    else
        testfiles::writeFile(folder + u'/' + QLatin1String(c.from), ItemBytes.toByteArray());
    const int dir = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        ADD_FAILURE() << "cannot open " << folder.toStdString();
        return false;
    }
    g_run = Run{};
    g_run.actAt = at;
    g_run.act = act;
    g_run.dir = dir;
    g_run.spelled = spelled;
    g_run.driver = place.driver;
    g_run.foldsCase = place.foldsCase;
    g_run.noFlags = place.noFlags;
    fso::SystemCalls calls = fso::systemCalls();
    calls.renameat2 = rename;
    calls.openat = openat;
    calls.close = close;
    const fso::SystemCalls saved = fso::setSystemCalls(calls);
    fso::setCallGap(gap);
    vb::Status st;
    if (way == Way::Renamer) {
        fso::ItemRenamer renamer;
        st = renamer.rename(folder + u'/', QLatin1String(c.from), QLatin1String(c.to), c.isFolder);
    } else if (way == Way::Copy) {
        const QString from = folder + u'/' + QLatin1String(c.from), to = folder + u'/' + QLatin1String(c.to);
        st = c.isFolder ? fso::CopyFolder(from, to) : fso::CopyFile(from, to);
    } else {
        const QString from = folder + u'/' + QLatin1String(c.from), to = folder + u'/' + QLatin1String(c.to);
        st = c.isFolder ? fso::MoveFolder(from, to) : fso::MoveFile(from, to);
    }
    fso::setCallGap(nullptr);
    fso::setSystemCalls(saved);
    ::close(dir);
    const Run r = g_run;
    freshen(folder);
    const auto now = entries(folder);
    QDir(folder).removeRecursively();
    if (!r.acted)
        return false;
    if (r.driverFault) {
        ++tally.driverFaults;
        return true;
    }
    ++tally.runs;

    const auto holding = [&now](QByteArrayView bytes) {
        for (const QByteArray &value : now)
            if (value.contains(bytes))
                return true;
        return false;
    };
    QStringList wrong;
    if (!holding(ItemBytes) && !r.replaced)
        wrong << QStringLiteral("the item's bytes are lost");
    if (r.wrote && !holding(ActBytes))
        wrong << QStringLiteral("the other program's bytes are lost");
    if (st && !now.value(c.to).contains(ItemBytes.toByteArray()) && !r.replaced)
        wrong << QStringLiteral("success reported, but the item has not its new name");
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (it.value().isEmpty())
            wrong << QStringLiteral("an empty file is left: ") + QString::fromUtf8(it.key());
        if ((it.key().contains(".renaming-") || it.key().contains(".written-meanwhile-")
             || it.key().contains(".incomplete-copy-"))
            && !st.description.contains(QString::fromUtf8(it.key())))
            wrong << QStringLiteral("\"%1\" is left and not named: ").arg(QString::fromUtf8(it.key())) + st.description;
    }
    if (wrong.isEmpty())
        return true;
    const std::string where = place.what + ", " + c.what + " (" + wayName(way) + ")"
                              + ", gap " + std::to_string(at) + " of " + std::to_string(r.gaps) + ": another program "
                              + actName(act) + " as \"" + spelled.toStdString() + "\"";
    // The one window the rename cannot close on a file system without a rename that does not
    // replace: a file saved over the placeholder between the last look at it and the rename over
    // it is replaced (its bytes are gone unless it was written into the placeholder itself).
    if (place.driver == Driver::Fuse && place.foldsCase && act == Act::SaveOver && r.beforePlainRename) {
        ++tally.knownWindow;
        std::printf("    known window: %s\n", where.c_str());
        return true;
    }
    tally.failures.push_back(where + ": " + wrong.join(QStringLiteral("; ")).toStdString() + "; " + shown(now)
                             + "; reported: " + (st ? std::string("success") : st.description.toStdString()));
    return true;
}

} // namespace

// For every gap between two of a rename's system calls (enumerated: the run is repeated, acting
// in the next gap each time, until a run has no such gap), each act of another program on the
// new name under each spelling, each case, both ways of renaming, and each place.
TEST(FsoRenameGaps, InEveryGapAnotherProgramsWritesAndTheItemAreKept)
{
    std::vector<Place> places;
    std::vector<std::string> skipped;
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    places.push_back({"ext4 or the temporary folder's file system", tmp.path(), Driver::Fuse, false});
    Tmpfs tmpfs;
    if (tmpfs.ok())
        places.push_back({"tmpfs", tmpfs.path(), Driver::Fuse, false});
    else
        skipped.push_back("tmpfs: " + tmpfs.why());
    // As a FUSE driver with hard links but without RENAME_NOREPLACE answers (sshfs, for one).
    places.push_back({"ext4 answering as a file system without a rename that does not replace",
                      tmp.path() + QStringLiteral("/noflags"), Driver::Fuse, false, true});
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/noflags")));
    testfiles::ExfatMount card({}, 64);
    if (card.ok()) {
        places.push_back({"exFAT through exfat-fuse", card.path(), Driver::Fuse, true});
        places.push_back({"exFAT answering as the kernel's drivers", card.path() + QStringLiteral("/kernel"),
                          Driver::Kernel, true});
        ASSERT_TRUE(QDir().mkpath(card.path() + QStringLiteral("/kernel")));
    } else {
        skipped.push_back("exFAT: " + card.why());
    }
    int number = 0;
    for (const Place &place : places) {
        Tally tally;
        for (const Case &c : Cases) {
            for (const Way way : {Way::Move, Way::Renamer, Way::Copy}) {
                if (way == Way::Copy
                    && QString::fromUtf8(c.from).toCaseFolded() == QString::fromUtf8(c.to).toCaseFolded())
                    continue;
                for (const Act act : {Act::Create, Act::SaveOver, Act::Append}) {
                    for (const QByteArray &spelled : {QByteArray(c.to), upper(c.to).toUtf8()}) {
                        for (int at = 0; runOnce(place, c, way, act, spelled, at, ++number, tally); ++at) {
                        }
                    }
                }
            }
        }
        std::printf("  %s: %d runs, %d of them in the known window; %d acts left out that would end exfat-fuse\n",
                    place.what.c_str(), tally.runs, tally.knownWindow, tally.driverFaults);
        EXPECT_TRUE(tally.failures.empty()) << place.what << ": " << tally.failures.size() << " failing gaps:\n  "
                                            << QString::fromStdString([&] {
                                                   std::string all;
                                                   for (const std::string &f : tally.failures)
                                                       all += f + "\n  ";
                                                   return all;
                                               }())
                                                   .toStdString();
        EXPECT_GT(tally.runs, 0);
    }
    for (const std::string &why : skipped)
        std::printf("  skipped %s\n", why.c_str());
}
