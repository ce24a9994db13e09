// Moves and copies of generated trees to another file system while another program acts at a
// generated step: what must hold whatever the tree and the step. Each seed builds a tree (files,
// sparse files, hard links within it and to a name outside it, symbolic links, empty folders,
// names with line feeds or bytes that are not UTF-8), picks the way to the other file system, the
// operation, and what the other program does (saves a file by renaming a new one over it,
// appends, adds a file, writes through a shared mapping, changes a mode, removes a file, renames
// a folder) and at which step of the copy or of the removal. Then: every byte either program
// wrote is at the source or at the target; a move reports success only with its source gone; a
// failure names what it left, and nothing else.
//
// A few seeds run by default (the first thirty, and some whose steps once found a fault);
// MORVANE_MOVE_SEEDS runs others ("17", or "1-500"). A failure prints its seed and steps.
#include "FolderWalk.h"
#include "Fso.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "MappedWriter.h"
#include "PathCodec.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fso::detail::CopyStep;
using fsotest::exists;
using fsotest::raw;
using fsotest::Way;

class FsoMoveRandom : public fsotest::AcrossFileSystems {
protected:
    FsoMoveRandom() : AcrossFileSystems("/dev/shm/fso-random-XXXXXX") {}
};

// The seeds to run: MORVANE_MOVE_SEEDS ("17" or "1-500") or the default few.
std::vector<unsigned> seeds()
{
    std::vector<unsigned> out;
    const char *given = std::getenv("MORVANE_MOVE_SEEDS");
    unsigned first = 1, last = 30;
    if (given && *given) {
        char *end = nullptr;
        first = unsigned(std::strtoul(given, &end, 10));
        last = end && *end == '-' ? unsigned(std::strtoul(end + 1, nullptr, 10)) : first;
    }
    for (unsigned seed = first; seed <= last; ++seed)
        out.push_back(seed);
    if (!given || !*given) {
        // Beside the first ones, seeds whose steps once found a fault: a write through a mapping
        // removed with its file, a renamed folder and a file added during the removal not named.
        for (const unsigned found : {40u, 66u, 357u})
            out.push_back(found);
    }
    return out;
}

// What the files of the source are as the other program sees them: each name (a path from the
// source's folder) and the file it names (an index into `contents`), the folders and links.
struct World {
    std::map<QByteArray, int> files;
    std::vector<QByteArray> contents;
    std::set<QByteArray> sparse;  // names of sparse files
    std::vector<QByteArray> folders;
    std::map<QByteArray, QByteArray> links;  // name, what it leads to
    std::map<QByteArray, QByteArray> origin;  // a name after a folder was renamed, and before
    std::set<QByteArray> gone;  // names the other program removed, or folders it renamed
    // Names the other program made in a folder the removal had already done with (a file added,
    // a folder's new name): the removal cannot name them.
    std::set<QByteArray> late;
};

// The tree and what happens to it, for one seed.
class Generated {
public:
    Generated(unsigned seed, const QByteArray &root) : m_rng(seed), m_root(root) {}

    std::string steps;
    World world;

    unsigned pick(unsigned n) { return n == 0 ? 0 : unsigned(m_rng() % n); }
    bool chance(unsigned percent) { return pick(100) < percent; }

    // A new name in `folder` ("" for the source's folder).
    QByteArray newName(const QByteArray &folder)
    {
        static const char *const Bases[] = {"photo.jpg", "notes", "line\nfeed", "not\xff\xfeutf8", "\u00fcber", "a b", "x"};
        const QByteArray name = QByteArray(Bases[pick(std::size(Bases))]) + '-' + QByteArray::number(++m_names);
        return folder.isEmpty() ? name : folder + '/' + name;
    }

    QByteArray uniqueBytes(qsizetype size)
    {
        QByteArray bytes = "content " + QByteArray::number(++m_contents) + ' ';
        while (bytes.size() < size)
            bytes += char('a' + pick(26));
        return bytes;
    }

    void writeFile(const QByteArray &name, const QByteArray &bytes)
    {
        testfiles::writeRawFile(m_root + '/' + name, bytes);
    }

    // Builds the tree of the item "item" below the source's folder, and a file outside it.
    void build()
    {
        world.folders.push_back("item");
        ASSERT_EQ(::mkdir(m_root + "/item", 0755), 0);
        const unsigned count = 4 + pick(20);
        for (unsigned i = 0; i < count; ++i) {
            const QByteArray folder = world.folders[pick(unsigned(world.folders.size()))];
            const unsigned kind = pick(100);
            const QByteArray name = newName(folder);
            if (kind < 45) {
                const QByteArray bytes = uniqueBytes(qsizetype(pick(3) == 0 ? 40000 + pick(100000) : pick(2000)));
                writeFile(name, bytes);
                add(name, bytes);
            } else if (kind < 55) {
                makeSparse(name);
            } else if (kind < 70 && !world.files.empty()) {
                auto it = world.files.begin();
                std::advance(it, pick(unsigned(world.files.size())));
                ASSERT_EQ(::link(m_root + '/' + it->first, m_root + '/' + name), 0);
                world.files[name] = it->second;
                steps += "  link " + name.toStdString() + " to " + it->first.toStdString() + "\n";
            } else if (kind < 80) {
                const QByteArray to = chance(50) ? QByteArray("../elsewhere") : QByteArray("photo.jpg-1");
                ASSERT_EQ(::symlink(to, m_root + '/' + name), 0);
                world.links[name] = to;
                steps += "  symlink " + name.toStdString() + "\n";
            } else {
                ASSERT_EQ(::mkdir(m_root + '/' + name, 0755), 0);
                world.folders.push_back(name);
                steps += "  folder " + name.toStdString() + "\n";
            }
        }
        // A file with a name outside the item.
        if (!world.files.empty() && chance(40)) {
            auto it = world.files.begin();
            std::advance(it, pick(unsigned(world.files.size())));
            const QByteArray outside = "outside-" + QByteArray::number(++m_names);
            ASSERT_EQ(::link(m_root + '/' + it->first, m_root + '/' + outside), 0);
            world.files[outside] = it->second;
            steps += "  link " + outside.toStdString() + " (outside) to " + it->first.toStdString() + "\n";
        }
    }

    void add(const QByteArray &name, const QByteArray &bytes)
    {
        world.files[name] = int(world.contents.size());
        world.contents.push_back(bytes);
        steps += "  file " + name.toStdString() + " (" + std::to_string(bytes.size()) + " bytes)\n";
    }

    void makeSparse(const QByteArray &name)
    {
        const off_t size = off_t(1 + pick(8)) << 20;
        QByteArray bytes(qsizetype(size), '\0');
        const int fd = ::open(m_root + '/' + name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        for (unsigned part = pick(3); part > 0; --part) {
            const QByteArray piece = uniqueBytes(100 + pick(5000));
            const off_t at = off_t(pick(unsigned(size - piece.size())));
            ASSERT_EQ(::pwrite(fd, piece.constData(), size_t(piece.size()), at), piece.size());
            bytes.replace(qsizetype(at), piece.size(), piece);
        }
        ::close(fd);
        world.files[name] = int(world.contents.size());
        world.contents.push_back(bytes);
        world.sparse.insert(name);
        steps += "  sparse " + name.toStdString() + " (" + std::to_string(size) + " bytes)\n";
    }

    // A file of the item still there, as the other program finds it (empty when none).
    QByteArray anyFile(bool withBytes = false)
    {
        std::vector<QByteArray> names;
        struct stat st;
        for (const auto &[name, file] : world.files)
            if (name.startsWith("item/") && (!withBytes || (!world.contents[file].isEmpty() && !world.sparse.count(name)))
                && ::lstat(m_root + '/' + name, &st) == 0)
                names.push_back(name);
        return names.empty() ? QByteArray() : names[pick(unsigned(names.size()))];
    }

    QByteArray root() const { return m_root; }

private:
    std::mt19937 m_rng;
    QByteArray m_root;
    int m_names = 0;
    int m_contents = 0;
};

// The other program's part in the current run.
enum class Act { SaveByRename, Append, Add, MappedWrite, ChangeMode, Remove, RenameFolder };
const char *const ActNames[] = {"saves by rename", "appends", "adds a file", "writes through a mapping",
                                "changes a mode", "removes a file", "renames a folder"};
enum class When { SourceChecked, FileRead, TargetNamed, Removal };
const char *const WhenNames[] = {"once the source is checked", "after file read", "once the copy has its name",
                                 "as the removal goes up from folder"};

// One thing the other program does, and when: at the `at`-th step of its kind.
struct Plan {
    Act act = Act::Add;
    When when = When::FileRead;
    int at = 0;
    bool done = false;
};

struct {
    Generated *run = nullptr;
    std::vector<Plan> plans;
    int seen[4] = {};  // steps of each kind so far
    bool armed = false;  // the removal has begun
    QByteArray leaving;  // the folder the removal is about to be done with
    std::set<QByteArray> doneFolders;  // the folders it is done with
    fsotest::MappedWriter *writer = nullptr;
    QByteArray mapped;  // the file the writer holds: a name of it, and the file
    int mappedFile = -1;
} g_other;

void actNow(Act act)
{
    Generated &run = *g_other.run;
    World &world = run.world;
    const QByteArray root = run.root();
    run.steps += std::string("  the other program ") + ActNames[int(act)] + ": ";
    switch (act) {
    case Act::SaveByRename: {
        const QByteArray name = run.anyFile();
        if (name.isEmpty())
            break;
        const QByteArray bytes = run.uniqueBytes(qsizetype(run.pick(3000)));
        testfiles::writeRawFile(root + '/' + name + ".saving", bytes);
        EXPECT_EQ(::rename(root + '/' + name + ".saving", root + '/' + name), 0);
        world.files[name] = int(world.contents.size());
        world.contents.push_back(bytes);
        world.sparse.erase(name);
        run.steps += name.toStdString();
        break;
    }
    case Act::Append: {
        const QByteArray name = run.anyFile();
        if (name.isEmpty())
            break;
        const QByteArray bytes = run.uniqueBytes(20);
        const int fd = ::open(root + '/' + name, O_WRONLY | O_APPEND | O_CLOEXEC);
        run.steps += name.toStdString();
        if (fd < 0) {
            run.steps += " (refused: its mode was changed)";
            break;
        }
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
        world.contents[world.files[name]] += bytes;
        break;
    }
    case Act::Add: {
        std::vector<QByteArray> folders;
        for (const QByteArray &folder : world.folders)
            if (::access((root + '/' + folder).constData(), F_OK) == 0)
                folders.push_back(folder);
        const QByteArray name = run.newName(folders[run.pick(unsigned(folders.size()))]);
        const QByteArray bytes = run.uniqueBytes(100);
        testfiles::writeRawFile(root + '/' + name, bytes);
        world.files[name] = int(world.contents.size());
        world.contents.push_back(bytes);
        if (g_other.doneFolders.count(name.left(name.lastIndexOf('/'))))
            world.late.insert(name);
        run.steps += name.toStdString();
        break;
    }
    case Act::MappedWrite: {
        // (To the file mapped, whatever names it has now.)
        const QByteArray &name = g_other.mapped;
        if (name.isEmpty())
            break;
        QByteArray &bytes = world.contents[g_other.mappedFile];
        const QByteArray piece = run.uniqueBytes(10).right(std::min<qsizetype>(10, bytes.size()));
        const off_t at = off_t(run.pick(unsigned(bytes.size() - piece.size() + 1)));
        EXPECT_TRUE(g_other.writer->write(at, piece));
        bytes.replace(qsizetype(at), piece.size(), piece);
        run.steps += name.toStdString() + " at " + std::to_string(at);
        break;
    }
    case Act::ChangeMode: {
        const QByteArray name = run.anyFile();
        if (name.isEmpty())
            break;
        EXPECT_EQ(::chmod(root + '/' + name, run.chance(50) ? 0600 : 0444), 0);
        run.steps += name.toStdString();
        break;
    }
    case Act::Remove: {
        const QByteArray name = run.anyFile();
        if (name.isEmpty())
            break;
        EXPECT_EQ(::unlink(root + '/' + name), 0);
        world.files.erase(name);
        world.gone.insert(name);
        run.steps += name.toStdString();
        break;
    }
    case Act::RenameFolder: {
        std::vector<QByteArray> folders;
        for (size_t i = 1; i < world.folders.size(); ++i)
            if (::access((root + '/' + world.folders[i]).constData(), F_OK) == 0)
                folders.push_back(world.folders[i]);
        if (folders.empty())
            break;
        const QByteArray from = folders[run.pick(unsigned(folders.size()))];
        const QByteArray to = from + "-renamed";
        EXPECT_EQ(::rename(root + '/' + from, root + '/' + to), 0);
        world.gone.insert(from);
        if (g_other.doneFolders.count(from.left(from.lastIndexOf('/'))))
            world.late.insert(to);
        const auto moved = [&](const QByteArray &name) {
            return name == from || name.startsWith(from + '/') ? to + name.mid(from.size()) : name;
        };
        std::map<QByteArray, int> files;
        for (const auto &[name, file] : world.files) {
            files[moved(name)] = file;
            if (moved(name) != name)
                world.origin[moved(name)] = world.origin.count(name) ? world.origin[name] : name;
        }
        world.files = files;
        std::set<QByteArray> sparse;
        for (const QByteArray &name : world.sparse)
            sparse.insert(moved(name));
        world.sparse = sparse;
        for (QByteArray &folder : world.folders)
            folder = moved(folder);
        std::map<QByteArray, QByteArray> links;
        for (const auto &[name, to2] : world.links)
            links[moved(name)] = to2;
        world.links = links;
        if (g_other.mapped.size())
            g_other.mapped = moved(g_other.mapped);
        run.steps += from.toStdString();
        break;
    }
    }
    run.steps += "\n";
}

// The step `when` has come: what is planned for it is done.
void stepCame(When when)
{
    const int seen = g_other.seen[int(when)]++;
    for (Plan &plan : g_other.plans) {
        if (!plan.done && plan.when == when && plan.at == seen) {
            plan.done = true;
            actNow(plan.act);
        }
    }
}

void onCopyStep(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::TargetNamed)
        g_other.armed = true;
    stepCame(step == CopyStep::SourceChecked ? When::SourceChecked
             : step == CopyStep::FileRead    ? When::FileRead
                                             : When::TargetNamed);
}

void onLeaving(const QByteArray &path)
{
    if (!g_other.armed)
        return;
    if (!g_other.leaving.isEmpty())
        g_other.doneFolders.insert(g_other.leaving);
    g_other.leaving = path;
}

void onGoingUp(size_t)
{
    if (g_other.armed)
        stepCame(When::Removal);
}

// The bytes of the file at `path` (the system's bytes); empty when there is none.
QByteArray readAll(const QByteArray &path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        bytes.append(buf, n);
    ::close(fd);
    return bytes;
}

// Whether the file at `path` holds `bytes` (a file that is not there holds nothing).
bool holds(const QByteArray &path, const QByteArray &bytes)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && readAll(path) == bytes;
}

// Every path below `path` (itself included), from `rel`.
void listTree(const QByteArray &path, const QByteArray &rel, std::vector<QByteArray> &out)
{
    struct stat st;
    if (::lstat(path, &st) != 0)
        return;
    out.push_back(rel);
    if (!S_ISDIR(st.st_mode))
        return;
    QList<QByteArray> names;
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fso::detail::readNames(fd, names);
    ::close(fd);
    for (const QByteArray &name : names)
        listTree(path + '/' + name, rel + '/' + name, out);
}

} // namespace

TEST_F(FsoMoveRandom, WhateverTheTreeAndTheStepNothingIsLost)
{
    for (const unsigned seed : seeds()) {
        QString src, to;
        const Way &way = ways[seed % ways.size()];
        fresh(way, src, to);
        Generated run(seed, raw(src));
        run.build();
        if (HasFatalFailure())
            return;
        const bool move = run.chance(75);
        g_other = {};
        g_other.run = &run;
        std::string planned;
        // Now and then no other program is at work: the move or copy must then go whole.
        const unsigned acts = run.chance(15) ? 0 : run.chance(30) ? 2 : 1;
        if (acts == 0)
            planned = "does nothing";
        for (unsigned count = acts; count > 0; --count) {
            Plan plan;
            plan.act = Act(run.pick(7));
            plan.when = When(run.pick(4));
            plan.at = int(run.pick(plan.when == When::FileRead  ? unsigned(run.world.files.size()) + 1
                                   : plan.when == When::Removal ? unsigned(run.world.folders.size()) + 1
                                                                : 1));
            g_other.plans.push_back(plan);
            planned += std::string(planned.empty() ? "" : ", then ") + ActNames[int(plan.act)] + " "
                       + WhenNames[int(plan.when)] + " #" + std::to_string(plan.at);
        }
        fsotest::MappedWriter writer;
        g_other.writer = &writer;
        if (std::any_of(g_other.plans.begin(), g_other.plans.end(), [](const Plan &p) { return p.act == Act::MappedWrite; })) {
            g_other.mapped = run.anyFile(true);
            if (!g_other.mapped.isEmpty()) {
                g_other.mappedFile = run.world.files.at(g_other.mapped);
                ASSERT_TRUE(writer.start(run.root() + '/' + g_other.mapped));
            }
        }
        const QString source = src + QStringLiteral("/item"), target = to + QStringLiteral("/item");
        vb::Status st;
        {
            const fsotest::MoveCallsFor restore(way.injected);
            WithoutPermissionOverride asUser({CAP_CHOWN});
            if (!asUser.ok())
                GTEST_SKIP() << "cannot give up the permission override of root";
            fso::detail::g_copyStep = onCopyStep;
            fso::detail::g_walkGoingUp = onGoingUp;
            fso::detail::g_walkLeaving = onLeaving;
            st = move ? fso::MoveFolder(source, target) : fso::CopyFolder(source, target);
            fso::detail::g_copyStep = nullptr;
            fso::detail::g_walkGoingUp = nullptr;
            fso::detail::g_walkLeaving = nullptr;
        }
        writer.stop();
        SCOPED_TRACE("seed " + std::to_string(seed) + " (MORVANE_MOVE_SEEDS=" + std::to_string(seed) + "), "
                     + way.name + ", " + (move ? "move" : "copy") + ", the other program " + planned + "\n"
                     + run.steps + "  result: " + (st ? std::string("success") : st.description.toStdString()));

        // Every byte either program wrote is at the source, or in the copy (by its name as it
        // was before a folder was renamed, or after): a file's bytes as they are at the end under
        // one of its names at least (a name removed before another program wrote to the file
        // through another name held the bytes copied), and every name of the item at the source
        // or in the copy.
        const QByteArray from = run.root(), into = raw(to);
        const World &world = run.world;
        const auto inCopy = [&](const QByteArray &name, const QByteArray *bytes) {
            if (!name.startsWith("item/"))
                return false;
            std::vector<QByteArray> names{into + '/' + name};
            if (world.origin.count(name))
                names.push_back(into + '/' + world.origin.at(name));
            struct stat st;
            for (const QByteArray &path : names)
                if (bytes ? holds(path, *bytes) : ::lstat(path.constData(), &st) == 0)
                    return true;
            return false;
        };
        std::map<int, std::vector<QByteArray>> namesOf;
        for (const auto &[name, file] : world.files) {
            namesOf[file].push_back(name);
            struct stat st;
            EXPECT_TRUE(::lstat(from + '/' + name, &st) == 0 || inCopy(name, nullptr))
                << name.toStdString() << " is neither at the source nor in the copy";
        }
        for (const auto &[file, names] : namesOf) {
            const QByteArray &bytes = world.contents[file];
            bool found = false;
            for (const QByteArray &name : names)
                found = found || holds(from + '/' + name, bytes) || inCopy(name, &bytes);
            EXPECT_TRUE(found) << "the bytes of " << names.front().toStdString() << " (" << bytes.size()
                               << " bytes, " << names.size() << " names) are lost";
        }
        if (acts == 0) {
            // Alone, it goes whole, and the names of one file within the item stay one file.
            EXPECT_TRUE(st) << "nothing else at work, yet it failed";
            EXPECT_EQ(exists(source), !move);
            for (const auto &[file, names] : namesOf) {
                struct stat first {}, other {};
                std::vector<QByteArray> inside;
                for (const QByteArray &name : names)
                    if (name.startsWith("item/"))
                        inside.push_back(name);
                for (size_t i = 1; i < inside.size(); ++i)
                    EXPECT_TRUE(::lstat(into + '/' + inside[0], &first) == 0 && ::lstat(into + '/' + inside[i], &other) == 0
                                && first.st_ino == other.st_ino)
                        << inside[i].toStdString() << " is a name of the copy of " << inside[0].toStdString();
            }
        }
        if (!move) {
            if (st) {
                EXPECT_TRUE(exists(target)) << "a copy reported made is there";
            }
            continue;
        }
        if (st) {
            EXPECT_FALSE(exists(source)) << "a move reported made leaves no source";
            for (const auto &[name, to2] : world.links) {
                char text[256] = {};
                const QByteArray copied = world.origin.count(name) ? world.origin.at(name) : name;
                if (::readlink(into + '/' + name, text, sizeof text - 1) <= 0) {
                    EXPECT_GT(::readlink(into + '/' + copied, text, sizeof text - 1), 0) << name.toStdString();
                }
                EXPECT_EQ(QByteArray(text), to2) << name.toStdString();
            }
            continue;
        }
        if (!st.description.startsWith(QStringLiteral("Copied whole"))) {
            // Nothing was moved: nothing is left at the target.
            EXPECT_FALSE(exists(target));
            EXPECT_TRUE(exists(source));
            continue;
        }
        // What the failure names is what is left at the source: each item named is there, and
        // each item there is named, or is in a folder named or holds one; a folder named as
        // "holding" its entries holds those.
        std::vector<QByteArray> left;
        listTree(from + "/item", "item", left);
        const QString list = st.description.mid(st.description.indexOf(QStringLiteral("Left at the source: ")));
        const qsizetype quoted = list.count(u'"') / 2;
        const bool whole = !list.contains(QStringLiteral(" more."));
        const auto shown = [&](const QByteArray &rel) { return u'"' + fso::detail::shownBelow(src, rel) + u'"'; };
        if (list.contains(QStringLiteral("\" holding "))) {
            const QByteArray folder = left.empty() ? QByteArray() : left.front();
            EXPECT_TRUE(list.startsWith(QStringLiteral("Left at the source: ") + shown(folder)));
            QList<QByteArray> names;
            const int fd = ::open(from + '/' + folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            fso::detail::readNames(fd, names);
            ::close(fd);
            for (const QByteArray &name : names)
                EXPECT_TRUE(!whole || list.contains(u'"' + pathcodec::printable(pathcodec::decode(name)) + u'"'))
                    << name.toStdString() << " is left and not named";
            if (whole) {
                EXPECT_EQ(quoted, names.size() + 1) << "each entry named is there";
            }
            continue;
        }
        // (An item the other program removed or renamed after the removal left it is named
        // where it was.)
        std::set<QByteArray> namedPaths;
        qsizetype namedGone = 0;
        for (const QByteArray &rel : left)
            if (list.contains(shown(rel)))
                namedPaths.insert(rel);
        for (const QByteArray &rel : world.gone) {
            namedGone += list.contains(shown(rel)) ? 1 : 0;
            for (const auto &[now, before] : world.origin)
                if (before.startsWith(rel + '/') && list.contains(shown(before)))
                    ++namedGone;
        }
        EXPECT_FALSE(namedPaths.empty() && namedGone == 0) << "what is named is at the source";
        const qsizetype sentences = list.count(QStringLiteral(". "));
        if (whole && sentences == 0) {
            EXPECT_EQ(qsizetype(namedPaths.size()) + namedGone, quoted) << "each item named is at the source";
            for (const QByteArray &rel : left) {
                bool covered = false;
                for (const QByteArray &path : namedPaths)
                    covered = covered || rel == path || rel.startsWith(path + '/') || path.startsWith(rel + '/');
                for (const QByteArray &path : world.late)
                    covered = covered || rel == path || rel.startsWith(path + '/');
                EXPECT_TRUE(covered) << rel.toStdString() << " is left and not named";
            }
        }
    }
}
