#pragma once
// What the tests of the unattended rename-drop run share: a program folder and files to rename in
// a temporary folder, a rename-drop file, and the built program started there with its arguments
// byte for byte, within limits and surroundings a test asks for.
#include "PathCodec.h"
#include "RenameDropFile.h"
#include "RenameSettings.h"
#include "RenameWindowState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ftw.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace headlesstest {

struct RunResult {
    int exitCode = -1;  ///< -1: ended by a signal
    long peakMemoryKb = 0;
    QString errors;
    QStringList errorLines() const { return errors.split(u'\n', Qt::SkipEmptyParts); }
};

/** Where a run starts besides its working folder. */
struct Surroundings {
    /** The working folder (an empty folder) is removed before the program starts. */
    bool workingFolderGone = false;
    /** The program runs without root's override of file permissions, as any user does. */
    bool withoutPermissionOverride = false;
};

/** What a run may take: the size of every file it writes (as a full disk would stop it), the
 *  memory it maps and the seconds it runs (then it is killed); only a guard against a run
 *  that runs away. */
struct Limits {
    rlim_t fileSize = RLIM_INFINITY;
    rlim_t addressSpace = RLIM_INFINITY;
    unsigned seconds = 0;
};

// Paths in these tests are QStrings that may carry raw bytes (U+DC80..U+DCFF), as the program's
// own code keeps them; every file-system call encodes them back to the very bytes.
inline QByteArray raw(const QString &path) { return pathcodec::encode(path); }
inline bool existsRaw(const QString &path)
{
    struct stat st;
    return ::lstat(raw(path).constData(), &st) == 0;
}

class HeadlessRun : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // The program folder's name in the temporary folder; it may carry raw bytes.
    QString homeName = QStringLiteral("home");
    QString home() const { return tmp.path() + u'/' + homeName; }
    QString files() const { return tmp.filePath("files"); }
    QString at(const QString &name) const { return files() + u'/' + name; }

    void SetUp() override
    {
        QDir().mkpath(home());
        QDir().mkpath(files());
        QDir().mkpath(tmp.filePath("runtime"));
        ::chmod(QFile::encodeName(tmp.filePath("runtime")).constData(), 0700);
    }

    // QTemporaryDir cannot remove names that are not UTF-8: the tree goes byte for byte here.
    void TearDown() override
    {
        ::nftw(raw(tmp.path()).constData(),
               [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }

    void file(const QString &name, const QByteArray &bytes = "x")
    {
        const QByteArray path = raw(at(name));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }

    QString writeRnp(const engine::RenameSettings &settings)
    {
        const QString path = tmp.filePath("run.rnp");
        EXPECT_TRUE(settingsfiles::WriteRenameDropFile(path, settings, settingsfiles::RenameWindowState{}));
        return path;
    }

    QString prefixRnp(const QString &prefix)
    {
        engine::RenameSettings settings;
        settings.checkOnly({QStringLiteral("Prefix")});
        settings.PrefixSource = prefix;
        return writeRnp(settings);
    }

    /** Starts the built program in `cwd` with `arguments` as given (raw bytes restored) and
     *  waits for it, within `limits`, in the `surroundings` asked for. */
    RunResult run(const QStringList &arguments, const QString &cwd = {}, const Limits &limits = {},
                  const Surroundings &surroundings = {})
    {
        std::vector<QByteArray> argStore{QByteArray(VEXLO_BINARY)};
        for (const QString &a : arguments)
            argStore.push_back(raw(a));
        std::vector<char *> argv;
        for (QByteArray &a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<QByteArray> envStore;
        for (char **e = environ; *e; ++e) {
            const QByteArray entry(*e);
            for (const char *replaced : {"QT_QPA_PLATFORM=", "VEXLO_HOME=", "VEXLO_MESSAGES=", "HOME=",
                                         "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR="})
                if (entry.startsWith(replaced))
                    goto skip;
            envStore.push_back(entry);
        skip:;
        }
        envStore.push_back("QT_QPA_PLATFORM=offscreen");
        envStore.push_back("VEXLO_HOME=" + raw(home()));
        envStore.push_back("VEXLO_MESSAGES=stderr");
        envStore.push_back("HOME=" + tmp.path().toUtf8());
        envStore.push_back("XDG_CONFIG_HOME=" + tmp.filePath("config").toUtf8());
        envStore.push_back("XDG_RUNTIME_DIR=" + tmp.filePath("runtime").toUtf8());
        std::vector<char *> envp;
        for (QByteArray &e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const QByteArray dir = raw(cwd.isEmpty() ? tmp.path() : cwd);

        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return {};
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], 2);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            if (::chdir(dir.constData()) != 0 || (surroundings.workingFolderGone && ::rmdir(dir.constData()) != 0))
                ::_exit(126);
            // Root started so gains no capability: it meets file permissions as any user does.
            if (surroundings.withoutPermissionOverride && ::geteuid() == 0
                && ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0)
                ::_exit(125);
            if (limits.fileSize != RLIM_INFINITY) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = limits.fileSize;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (limits.addressSpace != RLIM_INFINITY) {
                rlimit limit{};
                ::getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = limits.addressSpace;
                ::setrlimit(RLIMIT_AS, &limit);
            }
            // The alarm outlives execve: a run still going then is ended by SIGALRM.
            if (limits.seconds > 0)
                ::alarm(limits.seconds);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        QByteArray out;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
            if (n > 0)
                out.append(buf, n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        ::close(pipeFds[0]);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.peakMemoryKb = usage.ru_maxrss;
        r.errors = QString::fromUtf8(out);
        return r;
    }
};

} // namespace headlesstest
