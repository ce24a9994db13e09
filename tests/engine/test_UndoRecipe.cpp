// README's recipe for undoing a run by hand (the perl script under "The rename log"), run as a
// user runs it on the log the run itself wrote: every item ends up with the name it had before
// the run, or its line is printed for the user ("by hand:"), never anything else renamed. The
// script is taken from README.md as it stands, so the recipe and its test cannot part.
#include "Execute.h"
#include "Fso.h"
#include "PathCodec.h"
#include "RenameRunFixture.h"
#include "BoundedChild.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace renamerun;

namespace {

// The script of README's example: the text between "perl -e '" and the quote before the log's name.
QByteArray readmeScript()
{
    const QByteArray readme = testfiles::readFile(qEnvironmentVariable("MORVANE_SOURCE_DIR") + QStringLiteral("/README.md"));
    const qsizetype section = readme.indexOf("### The rename log");
    const qsizetype start = readme.indexOf("    perl -e '", section);
    if (section < 0 || start < 0)
        return {};
    const qsizetype body = start + qsizetype(std::strlen("    perl -e '"));
    const qsizetype end = readme.indexOf("' Rename_Log", body);
    return end < 0 ? QByteArray() : readme.mid(body, end - body);
}

// Every entry below `folder` (bytes of its path from there) with what it is: "folder", or the
// file's bytes.
void snapshot(const std::string &folder, const std::string &relative, std::map<std::string, std::string> &into)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + '/' + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            into[relative + name + '/'] = "folder";
            snapshot(path, relative + name + '/', into);
        } else {
            std::string bytes;
            if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                char buffer[4096];
                for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                    bytes.append(buffer, size_t(n));
                ::close(fd);
            }
            into[relative + name] = bytes;
        }
    }
    ::closedir(dir);
}

// The rename call of a run killed in its row: the item named `g_killAt` is renamed, then the
// run dies before the row's result reaches its log.
const char *g_killAt = nullptr;
fso::MoveCalls g_system;
int renameThenDie(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    const int result = g_system.rename(fromDir, from, toDir, to, flags);
    if (result == 0 && g_killAt && std::strstr(to, g_killAt))
        ::raise(SIGKILL);
    return result;
}

struct Row {
    QByteArray original;  // the names as their bytes
    QByteArray preview;
    bool isFolder;
    QByteArray sub;  // the row's folder below the case's folder ("" or ending in "/")
};

struct Case {
    const char *what;
    std::vector<QByteArray> folders;  // made first, below the case's folder
    std::vector<QByteArray> files;    // made below it, each holding its own path as its bytes
    std::vector<Row> rows;
    std::vector<size_t> leftRenamed;  // the rows the script leaves renamed and prints
    const char *killedAt = nullptr;   // the run dies in the row whose new name holds this
};

class UndoRecipe : public RenameRun {
protected:
    // The folder of a case, below the data folder, as its bytes ending in "/".
    QByteArray base() const { return pathcodec::encode(dir()) + m_case + '/'; }
    void make(const Case &c)
    {
        ASSERT_EQ(::mkdir(base().constData(), 0755), 0);
        // (Made by their bytes: a name that is not UTF-8 stays itself.)
        for (const QByteArray &folder : c.folders) {
            std::error_code error;
            std::filesystem::create_directories((base() + folder).toStdString(), error);
            ASSERT_FALSE(error) << printable(folder) << ": " << error.message();
        }
        for (const QByteArray &file : c.files) {
            const int fd = ::open((base() + file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << printable(file);
            ASSERT_EQ(::write(fd, file.constData(), size_t(file.size())), ssize_t(file.size()));
            ::close(fd);
        }
        for (const Row &row : c.rows)
            addRow(pathcodec::decode(row.original), pathcodec::decode(row.preview), row.isFolder ? FileFolder : TextFile,
                   pathcodec::decode(m_case + '/' + row.sub));
    }
    std::map<std::string, std::string> tree() const
    {
        std::map<std::string, std::string> out;
        std::string folder = base().toStdString();
        folder.pop_back();
        snapshot(folder, {}, out);
        return out;
    }
    static std::string printable(const QByteArray &bytes)
    {
        return pathcodec::printable(pathcodec::decode(bytes)).toStdString();
    }

    QByteArray m_case;
    // The run's own dated log in the program folder.
    QString runLog() const
    {
        const QStringList dated = QDir(home.path()).entryList({QStringLiteral("Rename_Log*.txt")}, QDir::Files);
        return dated.size() == 1 ? homeFile(dated.first()) : QString();
    }
};

// What the tree is expected to be after the undo: as before the run, but for the rows left renamed.
std::map<std::string, std::string> expectedAfter(std::map<std::string, std::string> before, const Case &c)
{
    for (const size_t r : c.leftRenamed) {
        const Row &row = c.rows[r];
        const std::string from = (row.sub + row.original).toStdString();
        const std::string to = (row.sub + row.preview).toStdString();
        std::map<std::string, std::string> moved;
        for (auto it = before.begin(); it != before.end();) {
            const std::string &path = it->first;
            const bool isItem = path == from || path == from + '/';
            const bool inside = path.compare(0, from.size() + 1, from + '/') == 0;
            if (isItem || inside) {
                moved[to + path.substr(from.size())] = it->second;
                it = before.erase(it);
            } else {
                ++it;
            }
        }
        before.insert(moved.begin(), moved.end());
    }
    return before;
}

} // namespace

// Logs of real runs over names that hold ": ", " :", " : ", a line feed or CR LF, bytes that are
// not UTF-8, folders that hold CR LF (right after text that reads as a whole line, and with empty
// or plain pieces after it), a failed row and a run killed in its last row: the script undoes what
// it can read for sure, prints the rest, and renames nothing the run did not rename.
TEST_F(UndoRecipe, UndoesWhatTheLogSaysAndNamesTheRest)
{
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty())
        GTEST_SKIP() << "perl is not installed: README's recipe cannot be run";
    const QByteArray script = readmeScript();
    ASSERT_FALSE(script.isEmpty()) << "README.md holds no undo script under \"The rename log\"";

    // The folders that hold CR LF repeat the path of their case's folder (the second, third, sixth
    // and seventh, numbered from 1) after it: their last piece begins with "/" and names a folder
    // of its own, which holds a file of the same name.
    const QByteArray echo = "evil\r\n" + pathcodec::encode(dir()) + "2/other/";
    const QByteArray lineLike = " : r : s : Rename Successful\r\n" + pathcodec::encode(dir()) + "3/other/";
    // Folders whose first piece reads as a whole line and whose last one as a whole line of a
    // folder elsewhere, with pieces between that are no line at all (empty, or plain text). The
    // other folder holds an item of the row's new name (and the case's folder one of the name
    // the first piece reads as renamed), which the run never touched.
    const QByteArray gapped = " : a : b : \r\n\r\n" + pathcodec::encode(dir()) + "6/other/";
    const QByteArray gappedText = " : r : s : Rename Successful\r\nplain\r\n\r\n" + pathcodec::encode(dir()) + "7/other/";
    const Case cases[] = {
        {"names the script reads for sure",
         {"sub/"},
         {"a: b.txt", "c :d.txt", "line\nfeed.txt", "cr\r\nlf.txt", "\xff\xfe.txt", "taken.txt", "exists.txt",
          "sub/inner.txt"},
         {{"a: b.txt", "X_a: b.txt", false, ""},
          {"c :d.txt", "X_c :d.txt", false, ""},
          {"line\nfeed.txt", "X_line\nfeed.txt", false, ""},
          {"cr\r\nlf.txt", "X_cr\r\nlf.txt", false, ""},
          {"\xff\xfe.txt", "X_\xff\xfe.txt", false, ""},
          {"taken.txt", "exists.txt", false, ""},
          {"inner.txt", "X_inner.txt", false, "sub/"},
          {"sub", "X_sub", true, ""}},
         {}},
        {"a folder holding CR LF, and another folder of the name its second piece reads as",
         {echo, "other/"},
         {echo + "a.txt", "other/X_a.txt"},
         {{"a.txt", "X_a.txt", false, echo}},
         {}},
        {"a folder holding CR LF right after text that reads as a whole line",
         {lineLike, "other/"},
         {lineLike + "a.txt", "other/X_a.txt", "s", "first.txt"},
         {{"first.txt", "X_first.txt", false, ""}, {"a.txt", "X_a.txt", false, lineLike}},
         {0, 1}},
        {"names that divide in more than one way",
         {},
         {"first.txt", "tail :", "p : q", "last.txt"},
         {{"first.txt", "X_first.txt", false, ""},
          {"tail :", "X_tail :", false, ""},
          {"p : q", "X_p : q", false, ""},
          {"last.txt", "X_last.txt", false, ""}},
         {0, 1, 2}},
        {"a run killed in its last row",
         {},
         {"one.txt", "two.txt", "three.txt"},
         {{"one.txt", "X_one.txt", false, ""}, {"two.txt", "X_two.txt", false, ""}, {"three.txt", "X_three.txt", false, ""}},
         {1},
         "X_two.txt"},
        {"a folder holding CR LF twice right after text that reads as a whole line",
         {gapped, "other/"},
         {gapped + "X.txt", "other/X_v.txt"},
         {{"X.txt", "X_v.txt", false, gapped}},
         {0}},
        {"a folder holding CR LF after a whole line, then plain text and an empty piece",
         {gappedText, "other/"},
         {gappedText + "X.txt", "other/X_v.txt", "s", "first.txt"},
         {{"first.txt", "X_first.txt", false, ""}, {"X.txt", "X_v.txt", false, gappedText}},
         {0, 1}},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own and an empty program folder for each case.
        m_case = QByteArray::number(++number);
        grid = PreviewTable();
        for (const QString &entry : QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(homeFile(entry));
        make(c);
        if (HasFatalFailure())
            return;
        const auto before = tree();
        app.SaveLogFile = 1;
        engine.Previewed = true;
        if (c.killedAt) {
            g_killAt = c.killedAt;
            const std::optional<int> ended = testfiles::runInChild([&] {
                g_system = fso::setMoveCalls({renameThenDie, fso::systemMoveCalls().link});
                cmdExecute_Click(engine, grid);
                return 0;
            });
            g_killAt = nullptr;
            ASSERT_FALSE(ended.has_value()) << "the run was not killed";
        } else {
            cmdExecute_Click(engine, grid);
        }
        const QString log = runLog();
        ASSERT_FALSE(log.isEmpty()) << "the run left no dated log";
        // Every row the run renamed is renamed (the failed one is not).
        const auto afterRun = tree();
        ASSERT_NE(afterRun, before);

        QProcess undo;
        undo.setWorkingDirectory(home.path());
        undo.start(perl, {QStringLiteral("-e"), QString::fromUtf8(script), QFileInfo(log).fileName()});
        ASSERT_TRUE(undo.waitForFinished(60000));
        const QByteArray told = undo.readAllStandardError();
        SCOPED_TRACE("the script printed: " + printable(told));
        EXPECT_EQ(undo.exitCode(), 0);

        EXPECT_EQ(tree(), expectedAfter(before, c));
        // Each row left renamed is printed for the user; nothing is printed when none is.
        EXPECT_EQ(told.count("by hand: ") >= qsizetype(c.leftRenamed.size()), true);
        for (const size_t r : c.leftRenamed)
            EXPECT_TRUE(told.contains(c.rows[r].original + " : " + c.rows[r].preview + " : ")) << printable(c.rows[r].original);
        if (c.leftRenamed.empty()) {
            EXPECT_TRUE(told.isEmpty());
        }
        EXPECT_FALSE(told.contains("taken: "));
        // (Names that are not UTF-8 are removed by their bytes.)
        std::error_code ignored;
        std::filesystem::remove_all(base().toStdString(), ignored);
    }
}

// Runs over names and folders drawn at random from characters that the log's reading has to tell
// apart (" ", ":", CR, LF, a byte that is not UTF-8), beside files no row names, for a few fixed
// seeds: after the script each file is where it was before the run, or at its row's new name with
// that name printed for the user. A failure names its seed and rows, so that it can be replayed.
TEST_F(UndoRecipe, RandomNamesEndWhereTheyWereOrArePrinted)
{
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty())
        GTEST_SKIP() << "perl is not installed: README's recipe cannot be run";
    const QByteArray script = readmeScript();
    ASSERT_FALSE(script.isEmpty());

    size_t undone = 0, leftPrinted = 0, leftEchoed = 0;
    for (const unsigned seed : {11u, 23u, 37u, 41u, 59u, 71u}) {
        std::mt19937 random(seed);
        const auto drawFrom = [](std::mt19937 &from, int most) {
            static const char alphabet[] = {'a', 'b', ' ', ':', '\r', '\n', '\xff', '.', ' ', ':'};
            QByteArray name;
            const int length = std::uniform_int_distribution<int>(1, most)(from);
            for (int i = 0; i < length; ++i)
                name += alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 1)(from)];
            return name == "." || name == ".." ? name + 'x' : name;
        };
        const auto draw = [&](int most) { return drawFrom(random, most); };
        Case c;
        c.what = "random";
        m_case = "r" + QByteArray::number(seed);
        // Two folders besides the case's own, with drawn names.
        std::vector<QByteArray> subs{QByteArray()};
        for (int i = 0; i < 2; ++i) {
            const QByteArray sub = draw(5) + '/';
            if (std::find(subs.begin(), subs.end(), sub) == subs.end()) {
                subs.push_back(sub);
                c.folders.push_back(sub);
            }
        }
        std::set<QByteArray> taken;
        for (const QByteArray &sub : subs)
            taken.insert(sub.chopped(sub.isEmpty() ? 0 : 1));
        for (int i = 0; i < 14; ++i) {
            const QByteArray sub = subs[std::uniform_int_distribution<size_t>(0, subs.size() - 1)(random)];
            const QByteArray name = draw(6);
            if (!taken.insert(sub + name).second)
                continue;
            c.files.push_back(sub + name);
            // Two of three files are renamed: the new name adds drawn text before or after, or
            // is drawn whole (and may be taken: the row fails then).
            const int kind = std::uniform_int_distribution<int>(0, 5)(random);
            if (kind < 2)
                c.rows.push_back({name, draw(3) + name, false, sub});
            else if (kind < 4)
                c.rows.push_back({name, name + draw(3), false, sub});
            else if (kind == 4)
                c.rows.push_back({name, draw(4), false, sub});
        }

        // And a folder whose name reads as the end of a whole line (" : OLD : NEW : " and maybe
        // a result), then pieces that are no line (empty, "/" or plain text) or read as a whole
        // line, and the path of a decoy folder no row names: its records read as a line in the
        // case's folder, perhaps others, and a line in the decoy folder, which hold items of the
        // names those lines read as renamed. (Drawn from a generator of its own: the rows above
        // stay as they were.)
        std::mt19937 echoRandom(seed + 1000);
        const auto echoDraw = [&](int most) { return drawFrom(echoRandom, most); };
        const QByteArray lineOld = echoDraw(3), lineNew = echoDraw(3);
        const bool lineSays = std::uniform_int_distribution<int>(0, 1)(echoRandom) == 1;
        QByteArray echo = " : " + lineOld + " : " + lineNew + " : " + (lineSays ? "Rename Successful" : "") + "\r\n";
        // (A piece between may read as a whole line too, in the case's folder.)
        const QByteArray between[] = {"", "", "/", "plain", base() + " : c : d : Rename Successful"};
        bool midLine = false;
        for (int i = std::uniform_int_distribution<int>(0, 2)(echoRandom); i > 0; --i) {
            const size_t pick = std::uniform_int_distribution<size_t>(0, std::size(between) - 1)(echoRandom);
            midLine = midLine || pick == std::size(between) - 1;
            echo += between[pick] + "\r\n";
        }
        echo += base() + "decoy/";
        if (taken.insert(echo.chopped(1)).second) {
            c.folders.push_back(echo);
            c.folders.push_back("decoy/");
            if (lineSays && !lineNew.contains("\r\n") && taken.insert(lineNew).second)
                c.files.push_back(lineNew);
            if (midLine && taken.insert("d").second)
                c.files.push_back("d");
            // Its rows are the run's first: the script stops at them, and the lines after them
            // are still undone.
            std::vector<Row> echoed;
            std::set<QByteArray> decoys;
            for (int i = 0; i < 3; ++i) {
                const QByteArray name = echoDraw(6);
                const QByteArray preview = i % 2 ? echoDraw(3) + name : name + echoDraw(3);
                if (!taken.insert(echo + name).second)
                    continue;
                c.files.push_back(echo + name);
                echoed.push_back({name, preview, false, echo});
                if (decoys.insert(preview).second)
                    c.files.push_back("decoy/" + preview);
            }
            c.rows.insert(c.rows.begin(), echoed.begin(), echoed.end());
        }
        std::string rows;
        for (const Row &row : c.rows)
            rows += printable(row.sub + row.original) + " -> " + printable(row.preview) + "\n";
        SCOPED_TRACE("seed " + std::to_string(seed) + ", rows:\n" + rows);

        grid = PreviewTable();
        for (const QString &entry : QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(homeFile(entry));
        make(c);
        if (HasFatalFailure())
            return;
        const auto before = tree();
        app.SaveLogFile = 1;
        engine.Previewed = true;
        cmdExecute_Click(engine, grid);
        const QString log = runLog();
        ASSERT_FALSE(log.isEmpty());
        const auto afterRun = tree();
        QProcess undo;
        undo.setWorkingDirectory(home.path());
        undo.start(perl, {QStringLiteral("-e"), QString::fromUtf8(script), QFileInfo(log).fileName()});
        ASSERT_TRUE(undo.waitForFinished(60000));
        const QByteArray told = undo.readAllStandardError();
        SCOPED_TRACE("the script printed: " + printable(told));

        // Each file holds its own path as it was made: where is each now?
        const auto after = tree();
        std::map<std::string, std::string> whereNow;  // content -> path
        for (const auto &[path, content] : after)
            if (content != "folder")
                whereNow[content] = path;
        EXPECT_EQ(after.size(), before.size()) << "entries came or went";
        for (const auto &[path, content] : before) {
            if (content == "folder") {
                EXPECT_EQ(after.count(path), 1u) << printable(QByteArray::fromStdString(path));
                continue;
            }
            const auto now = whereNow.find(content);
            ASSERT_NE(now, whereNow.end()) << "gone: " << printable(QByteArray::fromStdString(path));
            const std::string &at = path;  // (clang 14 cannot capture a structured binding)
            const bool named = std::any_of(c.rows.begin(), c.rows.end(), [&](const Row &r) {
                return (r.sub + r.original).toStdString() == at;
            });
            if (now->second == path) {
                // (Renamed by the run: it was not at its path after the run.)
                const auto ran = afterRun.find(path);
                undone += named && (ran == afterRun.end() || ran->second != content) ? 1 : 0;
                continue;
            }
            // Moved: only to its row's new name, and printed.
            const Row *row = nullptr;
            for (const Row &r : c.rows)
                if ((r.sub + r.original).toStdString() == path)
                    row = &r;
            ASSERT_NE(row, nullptr) << "a file no row names was renamed: " << printable(QByteArray::fromStdString(path));
            ++(row->sub == echo ? leftEchoed : leftPrinted);
            EXPECT_EQ(now->second, (row->sub + row->preview).toStdString());
            EXPECT_TRUE(told.contains(row->original + " : " + row->preview + " : "))
                << "left renamed without a word: " << printable(row->original);
        }
        std::error_code ignored;
        std::filesystem::remove_all(base().toStdString(), ignored);
    }
    std::cout << undone << " renames undone, " << leftPrinted << " left and printed, " << leftEchoed
              << " in the folders that echo another left and printed\n";
    EXPECT_GT(undone, leftPrinted) << "the runs' names are mostly ones the script reads for sure";
}
