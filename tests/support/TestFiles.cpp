#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testfiles {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void writeRawFile(const QByteArray &path, const QByteArray &bytes)
{
    FILE *f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.toStdString();
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    ASSERT_EQ(std::fclose(f), 0) << path.toStdString();
    ASSERT_EQ(written, size_t(bytes.size())) << path.toStdString();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

namespace {

// The names in the folder open as `folder` (the descriptor stays open), after giving the folder
// the permissions its entries need to go; an empty list when it cannot be read.
std::vector<std::string> namesIn(int folder)
{
    // A folder without write permission cannot lose its entries.
    (void)::fchmod(folder, 0700);
    std::vector<std::string> names;
    const int own = ::dup(folder);
    DIR *listing = own < 0 ? nullptr : ::fdopendir(own);
    if (!listing) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

// Opens the folder `name` in `parent` for reading, opening it up first when it has no read or
// search permission; -1 when it cannot be opened (a link is never followed).
int openFolder(int parent, const char *name)
{
    int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) {
        (void)::fchmodat(parent, name, 0700, 0);
        folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return folder;
}

// Empties the folder open as `folder` (the descriptor is closed): every entry is unlinked by its
// bytes, a folder emptied first. However deep the tree, at most two descriptors are open at a
// time (a folder is left for its parent through ".."), so that a chain deeper than the open-file
// limit goes too. Returns whether every entry went.
bool emptyFolder(int folder)
{
    struct Level {
        std::vector<std::string> names;
        size_t next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({namesIn(folder)});
    bool emptied = true;
    while (folder >= 0) {
        Level &level = levels.back();
        if (level.next == level.names.size()) {
            levels.pop_back();
            if (levels.empty())
                break;
            // Back to the parent, to remove the folder just emptied.
            const int parent = ::openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = parent;
            if (folder >= 0 && ::unlinkat(folder, levels.back().names[levels.back().next].c_str(), AT_REMOVEDIR) != 0)
                emptied = false;
            ++levels.back().next;
            continue;
        }
        const char *name = level.names[level.next].c_str();
        if (::unlinkat(folder, name, 0) == 0) {
            ++level.next;
            continue;
        }
        const int inner = errno == EISDIR ? openFolder(folder, name) : -1;
        if (inner < 0) {
            emptied = false;
            ++level.next;
            continue;
        }
        ::close(folder);
        folder = inner;
        levels.push_back({namesIn(folder)});
    }
    if (folder < 0)
        return false;
    ::close(folder);
    return emptied;
}

} // namespace

void makeFolderChain(const QByteArray &folder, const QByteArray &name, int levels, bool file)
{
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        EXPECT_EQ(::mkdirat(fd, name.constData(), 0755), 0) << std::strerror(errno);
        const int below = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = below;
    }
    ASSERT_GE(fd, 0) << "the chain could not be made: " << std::strerror(errno);
    if (file) {
        const int made = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(made, 0) << std::strerror(errno);
        ::close(made);
    }
    ::close(fd);
}

bool removeTree(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    int folder = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) {
        (void)::chmod(bytes.constData(), 0700);
        folder = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (folder < 0)
        return errno == ENOENT;
    emptyFolder(folder);
    return ::rmdir(bytes.constData()) == 0;
}

namespace {

// Whether temporary folders may be made in `folder`: a folder other than "/" that the process
// may write into and search.
bool usableTemporaryFolder(const QString &folder)
{
    const QString real = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
    struct stat info {};
    const QByteArray native = QFile::encodeName(real);
    return !real.isEmpty() && real != QLatin1String("/") && ::stat(native.constData(), &info) == 0
           && S_ISDIR(info.st_mode) && ::access(native.constData(), W_OK | X_OK) == 0;
}

} // namespace

void settleTemporaryFolder()
{
    if (qEnvironmentVariableIsSet(TemporaryFolderAsGiven) || usableTemporaryFolder(QDir::tempPath()))
        return;
    // The build folder as CTest gives it, else the folder above the test program's own.
    QString build = qEnvironmentVariable("MORVANE_BINARY_DIR");
    if (build.isEmpty()) {
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        build = program.isEmpty() ? QString() : QFileInfo(program).absolutePath() + QStringLiteral("/..");
    }
    QStringList candidates{QStringLiteral("/tmp")};
    if (!build.isEmpty() && QFileInfo(build).isAbsolute())
        candidates.append(build + QStringLiteral("/test-tmp"));
    for (const QString &candidate : candidates) {
        if (candidate != QLatin1String("/tmp"))
            QDir().mkpath(candidate);
        if (usableTemporaryFolder(candidate)) {
            qputenv("TMPDIR", QFile::encodeName(QDir(candidate).canonicalPath()));
            return;
        }
    }
    std::fprintf(stderr, "No folder for temporary files: $TMPDIR names none, and neither \"%s\" can be used.\n",
                 qPrintable(candidates.join(QStringLiteral("\" nor \""))));
    std::exit(2);
}

QString artifactFolder()
{
    QString dir = qEnvironmentVariable("MORVANE_BINARY_DIR", QDir::currentPath()) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace testfiles
