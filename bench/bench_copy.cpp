// "Copy Checked To" on a folder row (the file-system object's folder copy: contents, owner, times
// and permission bits, made under a temporary name and given its own when whole) against a whole
// `cp -a` process, on one tree of 10,000 files in 1,000 folders three levels deep, copied beside
// itself on the same file system. The two copies run side by side in each iteration, the order
// turning each time; each copy is removed again outside the timing. The counters are the medians
// of the iterations' times ("ours_ms", "cp_a_ms") and their ratio ("ours_per_cp_a").
//
// "Move Checked To" of the same tree to another file system (a rename that answers "cross-device"
// makes the move copy, then remove what it copied) against `cp -a` and `rm -rf` of the source, of
// a tree of 5,000 files of two names each (hard links in two folder trees: a copy keeps them one
// file), and of a chain of 20,000 nested folders with no more than 64 open files.
#include "Fso.h"
#include "FsoCopy.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int TopFolders = 10, MiddleFolders = 9, BottomFolders = 10, FilesPerFolder = 10;
constexpr int FolderCount = TopFolders * (1 + MiddleFolders * (1 + BottomFolders));
static_assert(FolderCount == 1000);
constexpr int FileCount = FolderCount * FilesPerFolder;

// The tree "tree" in a temporary folder: every folder holds ten files of 0 to 3.5 KB, and every
// seventh folder has the bits 0750 (the others 0755).
struct Tree {
    struct Linked {};

    // The tree "tree" of 5,000 files in the 100 folders "a/N", each with a second name in
    // "b/N" (hard links), of 0 to 3.5 KB.
    explicit Tree(Linked)
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        root = QFile::encodeName(dir.path());
        source = root + "/tree";
        const QByteArray bytes(3584, 'x');
        for (const char *half : {"", "/a", "/b"})
            if (::mkdir((source + half).constData(), 0755) != 0)
                throw std::runtime_error("cannot create the folders");
        for (int f = 0; f < 100; ++f) {
            const QByteArray a = source + "/a/" + QByteArray::number(f), b = source + "/b/" + QByteArray::number(f);
            if (::mkdir(a.constData(), 0755) != 0 || ::mkdir(b.constData(), 0755) != 0)
                throw std::runtime_error("cannot create the folders");
            for (int i = 0; i < 50; ++i) {
                const QByteArray name = "/file" + QByteArray::number(i) + ".dat";
                const int fd = ::open((a + name).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, bytes.constData(), size_t(i % 8) * 512) < 0
                    || ::link((a + name).constData(), (b + name).constData()) != 0)
                    throw std::runtime_error("cannot create the files");
                ::close(fd);
            }
        }
    }

    Tree()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        root = QFile::encodeName(dir.path());
        source = root + "/tree";
        int folders = 0;
        makeFolder(source, folders);
        for (int t = 0; t < TopFolders; ++t) {
            const QByteArray top = source + "/top" + QByteArray::number(t);
            makeFolder(top, folders);
            for (int m = 0; m < MiddleFolders; ++m) {
                const QByteArray middle = top + "/middle" + QByteArray::number(m);
                makeFolder(middle, folders);
                for (int b = 0; b < BottomFolders; ++b)
                    makeFolder(middle + "/bottom" + QByteArray::number(b), folders);
            }
        }
    }

    void makeFolder(const QByteArray &path, int &folders)
    {
        if (::mkdir(path.constData(), 0755) != 0)
            throw std::runtime_error("cannot create the folders");
        if (folders > 0) {
            const QByteArray bytes(3584, 'x');
            for (int i = 0; i < FilesPerFolder; ++i) {
                const QByteArray file = path + "/file" + QByteArray::number(i) + ".dat";
                const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, bytes.constData(), size_t(i % 8) * 512) < 0)
                    throw std::runtime_error("cannot create the files");
                ::close(fd);
            }
        }
        if (folders % 7 == 6)
            ::chmod(path.constData(), 0750);
        ++folders;
    }

    QTemporaryDir dir;
    QByteArray root, source;
};

// The program `argv[0]` as a process of its own; whether it went.
bool run(const char *const argv[])
{
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `cp -a source target` as a process of its own; whether it went.
bool copyWithCp(const QByteArray &source, const QByteArray &target)
{
    const char *argv[] = {"cp", "-a", source.constData(), target.constData(), nullptr};
    return run(argv);
}

// `cp -a source target && rm -rf source`, the move of a shell to another file system.
bool moveWithCpRm(const QByteArray &source, const QByteArray &target)
{
    const char *argv[] = {"sh", "-c", "cp -a \"$1\" \"$2\" && rm -rf \"$1\"", "sh", source.constData(), target.constData(),
                          nullptr};
    return run(argv);
}

int crossDevice(int, const char *, int, const char *, unsigned)
{
    errno = EXDEV;
    return -1;
}

// While it lives, moves take the way across file systems.
struct AcrossFileSystems {
    fso::MoveCalls saved = fso::setMoveCalls({crossDevice, fso::systemMoveCalls().link});
    ~AcrossFileSystems() { fso::setMoveCalls(saved); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs ours(target) and theirs(target) side by side in each iteration, the order turning each
// time, each into its own target below the tree's folder, and `after(target)` outside the timing;
// sets the medians ("ours_ms", `theirsCounter`) and their ratio (`ratioCounter`).
template <class Ours, class Theirs, class After>
void sideBySide(benchmark::State &state, const Tree &tree, Ours ours, Theirs theirs, After after,
                const char *theirsCounter, const char *ratioCounter)
{
    const QByteArray targets[2] = {tree.root + "/ours", tree.root + "/theirs"};
    std::vector<double> seconds[2];
    int turn = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (int k = 0; k < 2; ++k) {
            const int who = (k + turn) % 2;
            const auto start = std::chrono::steady_clock::now();
            const bool went = who == 0 ? ours(targets[0]) : theirs(targets[1]);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!went || !after(targets[who]))
                state.SkipWithError(who == 0 ? "ours failed" : "theirs failed");
            seconds[who].push_back(took);
            iteration += took;
        }
        state.SetIterationTime(iteration);
        ++turn;
    }
    const double oursMedian = median(seconds[0]), theirsMedian = median(seconds[1]);
    state.counters["ours_ms"] = oursMedian * 1e3;
    state.counters[theirsCounter] = theirsMedian * 1e3;
    state.counters[ratioCounter] = theirsMedian > 0 ? oursMedian / theirsMedian : 0;
    state.counters["files"] = FileCount;
    state.counters["folders"] = FolderCount;
}

void BM_CopyCheckedToAgainstCpA(benchmark::State &state)
{
    const Tree tree;
    sideBySide(
        state, tree,
        [&](const QByteArray &target) {
            return bool(fso::CopyFolder(QFile::decodeName(tree.source), QFile::decodeName(target)));
        },
        [&](const QByteArray &target) { return copyWithCp(tree.source, target); },
        [](const QByteArray &target) { return fso::detail::removeItem(target) == 0; }, "cp_a_ms", "ours_per_cp_a");
}

void BM_MoveCheckedToAgainstCpARm(benchmark::State &state)
{
    const Tree tree;
    sideBySide(
        state, tree,
        [&](const QByteArray &target) {
            const AcrossFileSystems across;
            return bool(fso::MoveFolder(QFile::decodeName(tree.source), QFile::decodeName(target)));
        },
        [&](const QByteArray &target) { return moveWithCpRm(tree.source, target); },
        [&](const QByteArray &target) { return ::rename(target.constData(), tree.source.constData()) == 0; },
        "cp_a_rm_ms", "ours_per_cp_a_rm");
}

void BM_MoveHardLinksAgainstCpARm(benchmark::State &state)
{
    const Tree tree{Tree::Linked{}};
    sideBySide(
        state, tree,
        [&](const QByteArray &target) {
            const AcrossFileSystems across;
            return bool(fso::MoveFolder(QFile::decodeName(tree.source), QFile::decodeName(target)));
        },
        [&](const QByteArray &target) { return moveWithCpRm(tree.source, target); },
        [&](const QByteArray &target) { return ::rename(target.constData(), tree.source.constData()) == 0; },
        "cp_a_rm_ms", "ours_per_cp_a_rm");
    state.counters["files"] = 5000;
    state.counters["names"] = 10000;
    state.counters["folders"] = 203;
}

// A chain of `levels` folders "d" in `top`, each holding a small file; whether it was made.
bool makeChain(const QByteArray &top, int levels)
{
    if (::mkdir(top.constData(), 0755) != 0)
        return false;
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const int file = ::openat(fd, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (file < 0 || ::write(file, "f", 1) != 1 || ::mkdirat(fd, "d", 0755) != 0) {
            ::close(fd);
            return false;
        }
        ::close(file);
        const int below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = below;
    }
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void BM_MoveADeepChainWithFewOpenFiles(benchmark::State &state)
{
    constexpr int Levels = 20000;
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray source = root + "/chain", moved = root + "/moved";
    if (!dir.isValid() || !makeChain(source, Levels)) {
        state.SkipWithError("cannot make the chain");
        return;
    }
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    const rlimit few{64, saved.rlim_max};
    std::vector<double> seconds;
    for (auto _ : state) {
        ::setrlimit(RLIMIT_NOFILE, &few);
        const auto start = std::chrono::steady_clock::now();
        bool went;
        {
            const AcrossFileSystems across;
            went = bool(fso::MoveFolder(QFile::decodeName(source), QFile::decodeName(moved)));
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::setrlimit(RLIMIT_NOFILE, &saved);
        if (!went || ::rename(moved.constData(), source.constData()) != 0)
            state.SkipWithError("the move failed");
        seconds.push_back(took);
        state.SetIterationTime(took);
    }
    state.counters["ours_ms"] = median(seconds) * 1e3;
    state.counters["levels"] = Levels;
    // (Removed by the walk: the temporary folder's own removal goes by paths, too long this deep.)
    fso::detail::removeItem(source);
}

} // namespace

BENCHMARK(BM_MoveCheckedToAgainstCpARm)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveHardLinksAgainstCpARm)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveADeepChainWithFewOpenFiles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyCheckedToAgainstCpA)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
