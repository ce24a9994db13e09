// "Copy Checked To" on a folder row (the file-system object's folder copy: contents, owner, times
// and permission bits, made under a temporary name and given its own when whole) against a whole
// `cp -a` process, on one tree of 10,000 files in 1,000 folders three levels deep, copied beside
// itself on the same file system. The two copies run side by side in each iteration, the order
// turning each time; each copy is removed again outside the timing. The counters are the medians
// of the iterations' times ("ours_ms", "cp_a_ms") and their ratio ("ours_per_cp_a").
#include "Fso.h"
#include "FsoCopy.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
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

// `cp -a source target` as a process of its own; whether it went.
bool copyWithCp(const QByteArray &source, const QByteArray &target)
{
    const char *argv[] = {"cp", "-a", source.constData(), target.constData(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_CopyCheckedToAgainstCpA(benchmark::State &state)
{
    const Tree tree;
    const QByteArray ours = tree.root + "/ours", theirs = tree.root + "/cp-a";
    std::vector<double> seconds[2];
    int turn = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (int k = 0; k < 2; ++k) {
            const int who = (k + turn) % 2;
            const auto start = std::chrono::steady_clock::now();
            const bool went = who == 0 ? bool(fso::CopyFolder(QFile::decodeName(tree.source), QFile::decodeName(ours)))
                                       : copyWithCp(tree.source, theirs);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!went)
                state.SkipWithError(who == 0 ? "the copy failed" : "cp -a failed");
            seconds[who].push_back(took);
            iteration += took;
            fso::detail::removeItem(who == 0 ? ours : theirs);
        }
        state.SetIterationTime(iteration);
        ++turn;
    }
    const double oursMedian = median(seconds[0]), theirsMedian = median(seconds[1]);
    state.counters["ours_ms"] = oursMedian * 1e3;
    state.counters["cp_a_ms"] = theirsMedian * 1e3;
    state.counters["ours_per_cp_a"] = theirsMedian > 0 ? oursMedian / theirsMedian : 0;
    state.counters["files"] = FileCount;
    state.counters["folders"] = FolderCount;
}

} // namespace

BENCHMARK(BM_CopyCheckedToAgainstCpA)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
