// The removal of a moved source and of a failed copy, with the system calls answering as they may
// on a bad day (no descriptor or memory to spare, a removal refused) or another program acting
// between two of them, through the table the removal's calls go through. Each case runs across a
// real second file system when /dev/shm is one, and always with a rename that answers
// "cross-device" as a second file system would.
#include "Fso.h"
#include "FsoCalls.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fso::detail::CopyStep;
using fsotest::entries;
using fsotest::exists;
using fsotest::makeFile;
using fsotest::makeFolder;
using fsotest::raw;
using fsotest::Way;

class FsoRemovalCalls : public fsotest::AcrossFileSystems {
protected:
    FsoRemovalCalls() : AcrossFileSystems("/dev/shm/fso-calls-XXXXXX") {}

    // A folder "data" of a fresh source holding doc.txt ("doc as read"), and where `way` moves it,
    // or doc.txt alone.
    struct DocToMove {
        QString folder, doc, source, target, to;
    };
    DocToMove docToMove(const Way &way, bool alone)
    {
        DocToMove m;
        QString src;
        fresh(way, src, m.to);
        m.folder = src + QStringLiteral("/data");
        m.doc = m.folder + QStringLiteral("/doc.txt");
        makeFolder(m.folder);
        makeFile(m.doc, "doc as read");
        m.source = alone ? m.doc : m.folder;
        m.target = m.to + u'/' + fso::ItemName(m.source);
        return m;
    }
};

// While it lives, the removal's calls are `calls` (set up by the test from the system's own), and
// the copy's steps are shown to `watch`.
class CallsInPlace {
public:
    CallsInPlace(const fso::SystemCalls &calls, void (*watch)(CopyStep, const QByteArray &) = nullptr)
        : m_saved(fso::setSystemCalls(calls))
    {
        fso::detail::g_copyStep = watch;
    }
    ~CallsInPlace()
    {
        fso::detail::g_copyStep = nullptr;
        fso::setCallGap(nullptr);
        fso::setSystemCalls(m_saved);
    }
    CallsInPlace(const CallsInPlace &) = delete;
    CallsInPlace &operator=(const CallsInPlace &) = delete;

private:
    fso::SystemCalls m_saved;
};

// The state the stand-ins below share with their test.
struct {
    bool removing = false;  // the copy has its name: what follows is the removal
    int refusal = 0;        // the errno the stand-in answers with
    QByteArray refused;     // the name whose open is refused
    bool unlinked = false;  // a name of a file was unlinked
    bool rewritten = false;
    QByteArray folder;      // the folder the file's names are in
} g_calls;

void removalBegins(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::TargetNamed)
        g_calls.removing = true;
}

int refusingOpen(int dir, const char *name, int flags, mode_t mode)
{
    if (g_calls.removing && name == g_calls.refused && !(flags & (O_PATH | O_DIRECTORY | O_CREAT))) {
        errno = g_calls.refusal;
        return -1;
    }
    return fso::systemCalls().openat(dir, name, flags, mode);
}

int refusingUnlink(int, const char *, int)
{
    errno = g_calls.refusal;
    return -1;
}

} // namespace

// A file of the moved source that cannot be opened for its removal for want of descriptors or
// memory (EMFILE, ENFILE, ENOMEM) is no file gone: it stays with its bytes, and the move fails.
// Moved alone, its copy is taken back; in a folder, the failure names it with the reason.
TEST_F(FsoRemovalCalls, AFileThatCannotBeOpenedForWantOfDescriptorsOrMemoryStays)
{
    const struct {
        int err;
        const char *reason;
    } refusals[] = {{EMFILE, "Path/File access error"}, {ENFILE, "Path/File access error"}, {ENOMEM, "Out of memory"}};
    for (const Way &way : ways) {
        for (const auto &refusal : refusals) {
            for (const bool alone : {true, false}) {
                SCOPED_TRACE(std::string(way.name) + ", " + std::strerror(refusal.err) + (alone ? ", alone" : ", in a folder"));
                QString src, to;
                fresh(way, src, to);
                const QString folder = src + QStringLiteral("/data"), doc = folder + QStringLiteral("/doc.txt");
                makeFolder(folder);
                makeFile(doc, "doc");
                makeFile(folder + QStringLiteral("/other.txt"), "other");
                const QString source = alone ? doc : folder;
                const QString target = to + u'/' + fso::ItemName(source);
                g_calls = {};
                g_calls.refusal = refusal.err;
                g_calls.refused = "doc.txt";
                fso::SystemCalls calls = fso::systemCalls();
                calls.openat = refusingOpen;
                vb::Status st;
                {
                    const fsotest::MoveCallsFor restore(way.injected);
                    const CallsInPlace inPlace(calls, removalBegins);
                    st = alone ? fso::MoveFile(source, target) : fso::MoveFolder(source, target);
                }
                EXPECT_FALSE(st) << "a file that stays is no success";
                EXPECT_EQ(testfiles::readFile(doc), QByteArray("doc"));
                if (alone) {
                    EXPECT_EQ(entries(to), QStringList()) << "the copy was taken back";
                    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("doc.txt"), QStringLiteral("other.txt")}));
                    continue;
                }
                EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/doc.txt")), QByteArray("doc"));
                EXPECT_TRUE(st.description.contains(QStringLiteral("\"%1\": %2").arg(doc, QLatin1String(refusal.reason))))
                    << st.description.toStdString();
            }
        }
    }
}

namespace {

// Once a name of the file of two names has been unlinked by the removal, another program rewrites
// the file in place through its other name, at the same size, and puts its times back.
int unlinkThenRewrite(int dir, const char *name, int flags)
{
    struct stat st;
    const bool file = fso::systemCalls().fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    const int result = fso::systemCalls().unlinkat(dir, name, flags);
    if (result == 0 && file && st.st_nlink > 1 && !g_calls.unlinked)
        g_calls.unlinked = true;
    return result;
}

void rewriteAfterTheFirstName(int, const char *call)
{
    if (!g_calls.unlinked || g_calls.rewritten || std::strcmp(call, "fstatat") != 0)
        return;
    for (const char *name : {"/a.txt", "/b.txt"}) {
        const QByteArray path = g_calls.folder + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        ::fstat(fd, &st);
        g_calls.rewritten = ::pwrite(fd, "LINKED", 6, 0) == 6;
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
        ::close(fd);
        return;
    }
}

void countFromTheRemoval(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::TargetNamed)
        fso::setCallGap(rewriteAfterTheFirstName);
}

} // namespace

// A file of two names in the moved folder: the removal's own unlinking of the first name changes
// the file's change time, and only that change passes for the second name. Rewritten in place
// through the second name once the first went, at the same size and with its times put back, the
// file stays under that name with the new bytes, named in the failure, whether a lease is had or
// its bytes are compared.
TEST_F(FsoRemovalCalls, ARewriteAfterTheFirstNameWentKeepsTheSecond)
{
    for (const Way &way : ways) {
        for (const int refused : {0, EINVAL}) {
            SCOPED_TRACE(std::string(way.name) + (refused ? ", no lease" : ", a lease"));
            QString src, to;
            fresh(way, src, to);
            const QString folder = src + QStringLiteral("/data"), target = to + QStringLiteral("/data");
            makeFolder(folder);
            makeFile(folder + QStringLiteral("/a.txt"), "linked");
            ASSERT_EQ(::link(raw(folder + QStringLiteral("/a.txt")).constData(),
                             raw(folder + QStringLiteral("/b.txt")).constData()),
                      0);
            makeFile(folder + QStringLiteral("/other.txt"), "other");
            g_calls = {};
            g_calls.folder = raw(folder);
            fso::SystemCalls calls = fso::systemCalls();
            calls.unlinkat = unlinkThenRewrite;
            fso::detail::g_leaseRefused = refused;
            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                const CallsInPlace inPlace(calls, countFromTheRemoval);
                st = fso::MoveFolder(folder, target);
            }
            fso::detail::g_leaseRefused = 0;
            ASSERT_TRUE(g_calls.rewritten);
            const QStringList left = entries(folder);
            ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
            const QString kept = folder + u'/' + left[0];
            EXPECT_EQ(testfiles::readFile(kept), QByteArray("LINKED")) << "the new bytes are at the source";
            EXPECT_EQ(testfiles::readFile(target + u'/' + left[0]), QByteArray("linked"));
            EXPECT_FALSE(st);
            EXPECT_TRUE(st.description.contains(QStringLiteral("Left at the source: \"%1\"").arg(kept)))
                << st.description.toStdString();
        }
    }
}

// A copy that fails (a file it may not read) and whose temporary cannot be removed (each removal
// refused, as by a busy or failing disk) names the temporary it leaves, which is there.
TEST_F(FsoRemovalCalls, AFailedCopysLeftoverTemporaryIsNamed)
{
    for (const Way &way : ways) {
        for (const int refusal : {EBUSY, EIO, EACCES}) {
            for (const bool move : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + ", " + std::strerror(refusal) + (move ? ", move" : ", copy"));
                QString src, to;
                fresh(way, src, to);
                const QString folder = src + QStringLiteral("/data"), target = to + QStringLiteral("/data");
                makeFolder(folder);
                makeFile(folder + QStringLiteral("/readable.txt"), "readable");
                makeFile(folder + QStringLiteral("/secret.txt"), "secret");
                ASSERT_EQ(::chmod(raw(folder + QStringLiteral("/secret.txt")).constData(), 0), 0);
                g_calls = {};
                g_calls.refusal = refusal;
                fso::SystemCalls calls = fso::systemCalls();
                calls.unlinkat = refusingUnlink;
                vb::Status st;
                {
                    const fsotest::MoveCallsFor restore(way.injected);
                    WithoutPermissionOverride asUser({CAP_CHOWN});
                    if (!asUser.ok())
                        GTEST_SKIP() << "cannot give up the permission override of root";
                    const CallsInPlace inPlace(calls);
                    st = move ? fso::MoveFolder(folder, target) : fso::CopyFolder(folder, target);
                }
                EXPECT_EQ(st.number, vb::PermissionDenied);
                const QStringList left = entries(to);
                ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
                EXPECT_TRUE(left[0].startsWith(QStringLiteral("data.incomplete-copy-"))) << left[0].toStdString();
                EXPECT_EQ(st.description, QStringLiteral("Permission denied. The incomplete copy \"%1\" could not be "
                                                         "removed (%2) and is left there.")
                                              .arg(to + u'/' + left[0], fso::KernelReason(refusal)));
                EXPECT_EQ(testfiles::readFile(folder + QStringLiteral("/readable.txt")), QByteArray("readable"));
                ::chmod(raw(folder + QStringLiteral("/secret.txt")).constData(), 0644);
                testfiles::removeTree(to + u'/' + left[0]);
            }
        }
    }
}

namespace {

// Once the removal has renamed the file aside, another program saves a new file under its name,
// and a writer is waiting for the file's lease (told by the lease's look, as the kernel tells a
// break): the file cannot go, nor take its name back.
int watchRenameAside(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    const int result = fso::systemCalls().renameat2(fromDir, from, toDir, to, flags);
    if (result == 0 && g_calls.removing && !g_calls.rewritten && std::strcmp(from, "doc.txt") == 0) {
        g_calls.rewritten = true;
        testfiles::writeRawFile(g_calls.folder + "/doc.txt", "saved anew");
    }
    return result;
}

int leaseBrokenOnceAside(int fd, int cmd, int arg)
{
    if (cmd == F_GETLEASE && g_calls.rewritten)
        return F_UNLCK;
    return fso::systemCalls().fcntl(fd, cmd, arg);
}

} // namespace

// A file renamed aside for its removal whose lease is then broken, its own name taken meanwhile by
// a file saved anew: both stay, the file under the aside name (NAME.moving-XXXXXX) with its bytes,
// and the failure names it as it was and as it is.
TEST_F(FsoRemovalCalls, AFileWhoseNameWasTakenWhileAsideStaysUnderTheAsideName)
{
    for (const Way &way : ways) {
        for (const bool alone : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (alone ? ", alone" : ", in a folder"));
            const auto [folder, doc, source, target, to] = docToMove(way, alone);
            g_calls = {};
            g_calls.folder = raw(folder);
            fso::SystemCalls calls = fso::systemCalls();
            calls.renameat2 = watchRenameAside;
            calls.fcntl = leaseBrokenOnceAside;
            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                const CallsInPlace inPlace(calls, removalBegins);
                st = alone ? fso::MoveFile(source, target) : fso::MoveFolder(source, target);
            }
            ASSERT_TRUE(g_calls.rewritten);
            const QStringList left = entries(folder);
            ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
            EXPECT_EQ(left[0], QStringLiteral("doc.txt"));
            EXPECT_TRUE(left[1].startsWith(QStringLiteral("doc.txt.moving-"))) << left[1].toStdString();
            const QString aside = folder + u'/' + left[1];
            EXPECT_EQ(testfiles::readFile(doc), QByteArray("saved anew"));
            EXPECT_EQ(testfiles::readFile(aside), QByteArray("doc as read"));
            EXPECT_FALSE(st);
            EXPECT_TRUE(st.description.endsWith(
                QStringLiteral(" Kept under another name, as its own could not be given back: \"%1\" as \"%2\".")
                    .arg(doc, aside)))
                << st.description.toStdString();
        }
    }
}

namespace {

// A file system without RENAME_NOREPLACE (it answers EINVAL to any flags), and without hard links
// too when `g_calls.refusal` is set (EPERM, as exfat-fuse answers). While the removal renames
// doc.txt aside, another program acts at the moment the rename takes the aside name: it writes
// into the empty placeholder made under the aside name, just before the file is renamed over it;
// or, where the aside name was taken by a link, it saves doc.txt anew just before the old name
// goes to the temporary name, and saves it once more just before that save could be put back.
int withoutNoReplace(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    if (g_calls.removing && !g_calls.rewritten && std::strcmp(from, "doc.txt") == 0) {
        const QByteArray name(to);
        if (name.startsWith("doc.txt.moving-")) {
            g_calls.rewritten = true;
            const int fd = ::openat(toDir, to, O_WRONLY | O_APPEND | O_CLOEXEC);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(::write(fd, "written meanwhile", 17), 17);
            ::close(fd);
        } else if (name.startsWith("doc.txt.renaming-")) {
            g_calls.rewritten = true;
            testfiles::writeRawFile(g_calls.folder + "/doc.txt.new", "saved anew");
            EXPECT_EQ(::rename(g_calls.folder + "/doc.txt.new", g_calls.folder + "/doc.txt"), 0);
        }
    }
    return fso::systemCalls().renameat2(fromDir, from, toDir, to, flags);
}

int linkOrRefuse(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    if (g_calls.refusal != 0) {
        errno = g_calls.refusal;
        return -1;
    }
    if (g_calls.rewritten && QByteArray(from).startsWith("doc.txt.renaming-"))
        testfiles::writeRawFile(g_calls.folder + "/doc.txt", "saved again");
    return fso::systemCalls().linkat(fromDir, from, toDir, to, flags);
}

} // namespace

// On a file system that cannot rename without replacing, what another program writes under a
// name the removal's rename aside passes through is kept in a file of its own: the file moved is
// then left, as one that failed a look, under the aside name (its own cannot be given back
// safely there), and the failure names both. Every byte either program wrote is at the source or
// the target, and the move is no success.
TEST_F(FsoRemovalCalls, WhatAnotherProgramWritesWhileAFileGoesAsideIsKeptAndTheFileStays)
{
    const struct {
        const char *name;
        int linkRefusal;
        QByteArray keptFrom;  // the name the other program wrote under, the aside name when empty
        const char *keptMarker;
        QByteArray kept;      // what is in the file that keeps its bytes
        QByteArray atName;    // what doc.txt holds afterwards (empty: no doc.txt)
    } cases[] = {
        {"written into the placeholder", EPERM, {}, ".written-meanwhile-", "written meanwhile", {}},
        {"saved under the old name twice", 0, "doc.txt", "doc.txt.renaming-", "saved anew", "saved again"},
    };
    for (const Way &way : ways) {
        for (const auto &c : cases) {
            for (const bool alone : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + ", " + c.name + (alone ? ", alone" : ", in a folder"));
                const auto [folder, doc, source, target, to] = docToMove(way, alone);
                g_calls = {};
                g_calls.folder = raw(folder);
                g_calls.refusal = c.linkRefusal;
                fso::SystemCalls calls = fso::systemCalls();
                calls.renameat2 = withoutNoReplace;
                calls.linkat = linkOrRefuse;
                vb::Status st;
                {
                    const fsotest::MoveCallsFor restore(way.injected);
                    const CallsInPlace inPlace(calls, removalBegins);
                    st = alone ? fso::MoveFile(source, target) : fso::MoveFolder(source, target);
                }
                ASSERT_TRUE(g_calls.rewritten);
                EXPECT_FALSE(st) << "a file left is no success";
                QString aside, kept;
                for (const QString &name : entries(folder)) {
                    if (name.startsWith(QStringLiteral("doc.txt.moving-")) && name.size() == 21)
                        aside = folder + u'/' + name;
                    else if (name.contains(QLatin1String(c.keptMarker)))
                        kept = folder + u'/' + name;
                }
                ASSERT_FALSE(aside.isEmpty()) << entries(folder).join(u' ').toStdString();
                ASSERT_FALSE(kept.isEmpty()) << entries(folder).join(u' ').toStdString();
                EXPECT_EQ(entries(folder).size(), c.atName.isEmpty() ? 2 : 3) << entries(folder).join(u' ').toStdString();
                EXPECT_EQ(testfiles::readFile(aside), QByteArray("doc as read")) << "the file stays";
                EXPECT_EQ(testfiles::readFile(kept), c.kept) << "the other program's bytes are kept";
                if (!c.atName.isEmpty()) {
                    EXPECT_EQ(testfiles::readFile(doc), c.atName);
                }
                if (alone) {
                    EXPECT_EQ(entries(to), QStringList()) << "the copy was taken back";
                } else {
                    EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/doc.txt")), QByteArray("doc as read"));
                }
                const QString from = c.keptFrom.isEmpty() ? aside : folder + u'/' + QString::fromUtf8(c.keptFrom);
                EXPECT_TRUE(st.description.contains(
                    QStringLiteral(" Kept under another name, as its own could not be given back: \"%1\" as \"%2\".")
                        .arg(doc, aside)))
                    << st.description.toStdString();
                EXPECT_TRUE(st.description.endsWith(
                    QStringLiteral(" What another program wrote while a file was renamed aside is kept apart: \"%1\" "
                                   "in \"%2\".")
                        .arg(from, kept)))
                    << st.description.toStdString();
            }
        }
    }
}
