// Plays the file manager: registers a ".rnp" file type whose drop handler is Tamsel and whose
// program is the argument recorder, drags data objects onto a drop target made through the
// class factory, and reads what the started program received.
#include "BoundedChild.h"
#include "ShellHost.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shellhost;

namespace {

// Every test passes this same point, and no expected result depends on it.
constexpr POINTL Nowhere{0, 0};
// A marker value for an effect out-parameter: a test that still reads it after a call knows the
// call did not write the effect.
constexpr DWORD Untouched = 0x7;

// Builds the expected text copy of the paths: each path in double quotes, separated by one blank,
// with no blank at either end. {"/a", "/b"} gives "/a" "/b" in quotes. Quotes inside a path are
// kept as they are, not escaped.
std::string quoted(const std::vector<std::string> &paths)
{
    std::string text;
    for (const std::string &path : paths)
        text += (text.empty() ? "\"" : " \"") + path + '"';
    return text;
}

// Takes the first list by value and appends the second to it, so nested calls build an expected
// argv in order, such as program, then arguments, then paths.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string> &rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Reads the whole file as raw bytes; used for the standard error a child process wrote.
std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** True when the process has no child at all: nothing the drop started was left to reap. */
bool noChildLeft()
{
    // With WNOHANG, a running child makes waitpid return 0 and a finished but unreaped child
    // returns its pid, so only "no child at all" gives -1 with ECHILD. A zombie the drop left is
    // reaped by this check and still fails it.
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// The result of each step of one drop. The E_FAIL defaults make every step read as failed if no
// drop target could be made. The effects start as Untouched so a test can tell whether a step
// wrote them.
struct DropOutcome {
    HRESULT load = E_FAIL;
    HRESULT enter = E_FAIL;
    HRESULT drop = E_FAIL;
    DWORD enterEffect = Untouched;
    DWORD dropEffect = Untouched;
};

class DropTargetTest : public ShellTest {
protected:
    // The target's name has a blank and non-ASCII UTF-8 bytes. The items have a '#', embedded
    // double quotes, a non-ASCII name and a folder given with a trailing slash. These are the
    // names most likely to be split or quoted wrongly on the way to the program.
    void SetUp() override
    {
        ShellTest::SetUp();
        target = path("sets/my set \xC3\xA9.rnp");
        items = {path("photos/Summer 2023 #1.jpg"), path("photos/say \"cheese\".jpg"),
                 path("photos/\xC5\x81\xC3\xB3\x64\xC5\xBA caf\xC3\xA9.jpg"), path("photos/sub folder/")};
    }

    /** ".rnp" -> "Morvane.RenameDrop", whose handler key holds @p values. */
    void registerFileType(const std::string &values) const
    {
        // @p values is appended as it stands, so each value line must end with "\n". The extension
        // key names the class, and the class's Wyncourt key under ShellEx holds the handler
        // values.
        addToRegistry("[HKEY_CLASSES_ROOT\\.rnp]\n@=\"Morvane.RenameDrop\"\n\n"
                      "[HKEY_CLASSES_ROOT\\Morvane.RenameDrop\\ShellEx\\Wyncourt]\n"
                      + values);
    }

    void registerRecorder(const std::string &moreValues = {}) const
    {
        // The handler key's default value is the program to start; extra values such as
        // "Arguments" follow it.
        registerFileType("@=" + regString(recorder) + "\n" + moreValues);
    }

    /** Load, DragEnter and Drop on a fresh drop target. */
    DropOutcome drop(const std::string &onto, IDataObject *data) const
    {
        // Load, then DragEnter, then Drop, as a file manager calls them. Each result is kept so
        // the tests can check every step on its own.
        DropOutcome outcome;
        IPersistFile *object = createDropTarget();
        if (!object)
            return outcome;
        IDropTarget *dropTarget = nullptr;
        object->QueryInterface(IID_IDropTarget, reinterpret_cast<void **>(&dropTarget));
        outcome.load = object->Load(utf16(onto).c_str(), 0);
        outcome.enter = dropTarget->DragEnter(data, 0, Nowhere, &outcome.enterEffect);
        outcome.drop = dropTarget->Drop(data, 0, Nowhere, &outcome.dropEffect);
        dropTarget->Release();
        object->Release();
        return outcome;
    }

    /** A loaded drop target, as its IDropTarget pointer; the caller releases it. */
    IDropTarget *loadedTarget(const std::string &onto) const
    {
        // The IPersistFile reference is released at once; the caller relies on the IDropTarget
        // reference to keep the object alive.
        IPersistFile *object = createDropTarget();
        IDropTarget *dropTarget = nullptr;
        object->QueryInterface(IID_IDropTarget, reinterpret_cast<void **>(&dropTarget));
        EXPECT_EQ(object->Load(utf16(onto).c_str(), 0), S_OK);
        object->Release();
        return dropTarget;
    }

    void expectRecording(const std::vector<std::string> &argv, const std::string &commandLine) const
    {
        // argv holds what the started program received, with the program path first. commandLine
        // holds the text copy of its arguments.
        const std::optional<Recording> recording = takeRecording();
        ASSERT_TRUE(recording.has_value()) << "the program did not start";
        EXPECT_EQ(recording->argv, argv);
        EXPECT_EQ(recording->commandLine, commandLine);
    }

    const std::string recorder = ARGUMENT_RECORDER;
    std::string target;
    std::vector<std::string> items;
};

// leadingText ends in a blank when there are arguments, because the line joins the arguments and
// the quoted paths with one blank. passesTarget says whether the dropped-on file comes before the
// items.
struct HandlerCase {
    const char *name;
    const char *values;
    std::vector<std::string> leadingArguments;
    std::string leadingText;
    bool passesTarget;
};

TEST_F(DropTargetTest, StartsTheProgramWithTheLineTheHandlerKeyAsksFor)
{
    // Value names match in any case, as "ARGUMENTS" and "omittarget" show. OmitTarget takes effect
    // by being present: an empty string and a dword of zero both leave the target out.
    const HandlerCase cases[] = {
        {"neither value", "", {}, "", true},
        {"arguments", "\"Arguments\"=\"--drop -q\"\n", {"--drop", "-q"}, "--drop -q ", true},
        {"quoted arguments", "\"Arguments\"=\"--title \\\"two words\\\"\"\n", {"--title", "two words"},
         "--title \"two words\" ", true},
        {"empty arguments", "\"Arguments\"=\"\"\n", {}, "", true},
        {"omit target", "\"OmitTarget\"=\"\"\n", {}, "", false},
        {"omit target as number, with arguments", "\"ARGUMENTS\"=\"-x\"\n\"omittarget\"=dword:00000000\n",
         {"-x"}, "-x ", false},
    };
    for (const HandlerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each case, so values from the previous case cannot linger.
        std::remove(path("registry.reg").c_str());
        ASSERT_EQ(TamselLibrary::instance().registerServer(), S_OK);
        registerRecorder(c.values);
        TestDataObject data(dropFilesBlock(items));
        // blocksFreed counts across every data object, so only its growth during this drop is
        // checked.
        const int freedBefore = TestDataObject::blocksFreed();

        const DropOutcome outcome = drop(target, &data);
        EXPECT_EQ(outcome.load, S_OK);
        EXPECT_EQ(outcome.enter, S_OK);
        EXPECT_EQ(outcome.enterEffect, DROPEFFECT_COPY);
        EXPECT_EQ(outcome.drop, S_OK);
        EXPECT_EQ(outcome.dropEffect, DROPEFFECT_COPY);

        const std::vector<std::string> passed = c.passesTarget ? joined({target}, items) : items;
        expectRecording(joined(joined({recorder}, c.leadingArguments), passed),
                        c.leadingText + quoted(passed));
        // The drop target gave back every reference it took on the data. The one block was fetched
        // once, during DragEnter, since Drop does not fetch it again, and that block was freed.
        EXPECT_EQ(data.references(), 1u);
        EXPECT_EQ(data.blocksHandedOut(), 1);
        EXPECT_EQ(TestDataObject::blocksFreed(), freedBefore + 1);
        EXPECT_TRUE(noChildLeft());
        EXPECT_EQ(messages(), "");
    }
}

TEST_F(DropTargetTest, TakesWidePathsAndMatchesTheExtensionInAnyCase)
{
    registerRecorder();
    const std::string upperTarget = path("sets/Set.RNP");
    // The second argument asks for wide paths. The target's upper-case ".RNP" still finds the
    // ".rnp" key.
    TestDataObject data(dropFilesBlock(items, true));
    const DropOutcome outcome = drop(upperTarget, &data);
    EXPECT_EQ(outcome.enter, S_OK);
    const std::vector<std::string> passed = joined({upperTarget}, items);
    expectRecording(joined({recorder}, passed), quoted(passed));
}

TEST_F(DropTargetTest, HandlesPathsAndValuesOfAnyLength)
{
    // A program path, an "Arguments" value and dropped paths far beyond 260 bytes.
    const std::string longFolder = path(std::string(200, 'p') + "/" + std::string(200, 'q'));
    // The program is reached through a link inside a folder whose path is over 400 bytes. Dropped
    // paths and the target are of the same kind, so no step may use a fixed 260-byte buffer.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(longFolder)));
    const std::string program = longFolder + "/recorder";
    ASSERT_TRUE(QFile::link(QString::fromStdString(recorder), QString::fromStdString(program)));
    const std::string longArgument = "--" + std::string(1000, 'a');
    registerFileType("@=" + regString(program) + "\n\"Arguments\"=\"" + longArgument + "\"\n");
    const std::vector<std::string> longItems = {
        path(std::string(250, 'x') + "/" + std::string(250, 'y') + ".jpg"),
        path(std::string(240, 'z') + "/" + std::string(240, 'w') + "/" + std::string(240, 'v'))};
    const std::string longTarget = path(std::string(250, 't') + "/" + std::string(250, 'u') + ".rnp");

    TestDataObject data(dropFilesBlock(longItems));
    EXPECT_EQ(drop(longTarget, &data).enter, S_OK);
    const std::vector<std::string> passed = joined({longTarget}, longItems);
    expectRecording(joined({program, longArgument}, passed), longArgument + " " + quoted(passed));
}

TEST_F(DropTargetTest, ALargeDropArrivesWholeWithoutTheTextCopy)
{
    // Too long for one environment string: the arguments still arrive, the text copy does not,
    // and a value inherited from the caller is not passed on in its place.
    registerRecorder();
    // 3000 paths of over fifty bytes each make a line longer than one environment string may be.
    // The program still gets every path as an argument, and its text copy arrives empty.
    std::vector<std::string> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(path("photos/a rather long name for a holiday picture " + std::to_string(i)
                            + ".jpg"));
    // A stale value the caller already has must not reach the program in place of the text copy.
    // It is removed right after the drop so later tests do not inherit it.
    setenv("TAMSEL_COMMAND_LINE", "stale", 1);
    TestDataObject data(dropFilesBlock(many));
    const DropOutcome outcome = drop(target, &data);
    unsetenv("TAMSEL_COMMAND_LINE");
    EXPECT_EQ(outcome.enter, S_OK);
    expectRecording(joined({recorder, target}, many), "");
    EXPECT_EQ(messages(), "");
}

TEST_F(DropTargetTest, WithoutAProgramTheTargetItselfIsStartedWithTheItems)
{
    // The class has no Wyncourt handler key, so the dropped-on file itself is started. Its path is
    // then argv[0] and not a parameter, so only the items follow.
    addToRegistry("[HKEY_CLASSES_ROOT\\.rnp]\n@=\"Morvane.RenameDrop\"\n\n"
                  "[HKEY_CLASSES_ROOT\\Morvane.RenameDrop]\n@=\"Rename drop\"\n");
    const std::string runnable = path("runnable.rnp");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(recorder), QString::fromStdString(runnable)));
    TestDataObject data(dropFilesBlock(items));
    const DropOutcome outcome = drop(runnable, &data);
    EXPECT_EQ(outcome.enter, S_OK);
    expectRecording(joined({runnable}, items), quoted(items));

    // A target that is no program is reported like any program that cannot start.
    const DropOutcome plain = drop(target, &data);
    EXPECT_EQ(plain.enter, S_OK);
    EXPECT_EQ(plain.drop, S_OK);
    EXPECT_EQ(plain.dropEffect, DROPEFFECT_COPY);
    EXPECT_EQ(messages(), "Wyncourt: Couldn't run \"" + target + "\"!\n");
}

TEST_F(DropTargetTest, AProgramThatCannotStartIsReportedAndTheDropStillSucceeds)
{
    const std::string notExecutable = path("notes.txt");
    QFile file(QString::fromStdString(notExecutable));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("a folder"))));
    // A missing path, a plain file without execute permission, and a folder: three ways a start
    // can fail.
    const std::string programs[] = {path("missing/program"), notExecutable, path("a folder")};
    for (const std::string &program : programs) {
        SCOPED_TRACE(program);
        // Each program gets an empty message log and a fresh registry.
        std::remove(path("messages.log").c_str());
        std::remove(path("registry.reg").c_str());
        ASSERT_EQ(TamselLibrary::instance().registerServer(), S_OK);
        registerFileType("@=" + regString(program) + "\n");
        TestDataObject data(dropFilesBlock(items));

        // Two drops on one data object show that a failed start leaves nothing behind that spoils
        // the next one. Each failure logs its own message.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const DropOutcome outcome = drop(target, &data);
            EXPECT_EQ(outcome.enter, S_OK);
            EXPECT_EQ(outcome.enterEffect, DROPEFFECT_COPY);
            EXPECT_EQ(outcome.drop, S_OK);
            EXPECT_EQ(outcome.dropEffect, DROPEFFECT_COPY);
        }
        const std::string message = "Wyncourt: Couldn't run \"" + program + "\"!\n";
        EXPECT_EQ(messages(), message + message);
        // Nothing was recorded and no child is left unreaped, so a failed start leaves no process
        // behind.
        EXPECT_FALSE(recordingExists());
        EXPECT_TRUE(noChildLeft());
    }
}

// A message file that is no regular file is refused at once, as the registry is: the message goes
// to standard error and the drop ends. A FIFO nobody reads would otherwise hold the drop for good,
// and one somebody reads would take the message away from where it is looked for. Each drop runs
// in a child process that is given a few seconds, its standard error kept in a file.
TEST_F(DropTargetTest, AMessageFileThatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string program = path("missing/program");
    registerFileType("@=" + regString(program) + "\n");
    const std::string log = path("message place");
    const std::string fifo = path("a fifo");
    const struct {
        const char *what;
        bool link;      ///< the variable names a link to the FIFO
        bool reader;    ///< somebody has the FIFO open for reading
    } cases[] = {
        {"a FIFO nobody reads", false, false},
        {"a link to a FIFO nobody reads", true, false},
        {"a FIFO somebody reads", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(log.c_str());
        std::remove(fifo.c_str());
        std::remove(path("stderr").c_str());
        // The FIFO is made at the log's path, or at a separate path that the log's path links to.
        ASSERT_EQ(::mkfifo(c.link ? fifo.c_str() : log.c_str(), 0600), 0);
        if (c.link) {
            ASSERT_EQ(::symlink(fifo.c_str(), log.c_str()), 0);
        }
        // O_NONBLOCK lets the reading end open without waiting for a writer.
        const int reader = c.reader ? ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        // The test goes on only if the reader was opened exactly when the case asks for one.
        ASSERT_EQ(c.reader, reader >= 0);
        setenv("TAMSEL_MESSAGE_LOG", log.c_str(), 1);
        const std::string errors = path("stderr");
        // The child sends its standard error to a file and returns 2 if that fails, 1 if the drop
        // fails and 0 otherwise. An empty result means the ten seconds ran out.
        const std::optional<int> result = testfiles::runInChild([&] {
            const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                return 2;
            TestDataObject data(dropFilesBlock(items));
            const DropOutcome outcome = drop(target, &data);
            return outcome.enter == S_OK && outcome.drop == S_OK ? 0 : 1;
        }, std::chrono::seconds(10));
        // The variable is set back before any assertion can end the test early, so later drops log
        // to the ordinary file.
        setenv("TAMSEL_MESSAGE_LOG", path("messages.log").c_str(), 1);
        ASSERT_TRUE(result.has_value()) << "the drop waited on the message file";
        EXPECT_EQ(*result, 0);
        EXPECT_EQ(readAll(errors), "Wyncourt: Couldn't run \"" + program + "\"!\n");
        if (reader >= 0) {
            char byte = 0;
            // With no writer left, read gives 0 at end of file, or -1 if it would block; either
            // way no byte of the message went into the FIFO.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO took the message";
            ::close(reader);
        }
        struct stat st {};
        // stat follows the link, so this checks that the FIFO itself is still there and was not
        // replaced by a regular file.
        ASSERT_EQ(::stat(log.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    std::remove(log.c_str());
    std::remove(fifo.c_str());
}

// Paths beyond what the system lets a program start with: the user is told why.
TEST_F(DropTargetTest, PathsTooLongToStartWithAreReportedAsSuch)
{
    registerRecorder();
    // One path of over 200 KiB, longer than any single argument the system passes to a new
    // program.
    TestDataObject data(dropFilesBlock({path(std::string(200 * 1024, 'x') + ".jpg")}));
    const DropOutcome outcome = drop(target, &data);
    EXPECT_EQ(outcome.enter, S_OK);
    EXPECT_EQ(outcome.drop, S_OK);
    EXPECT_FALSE(recordingExists());
    EXPECT_EQ(messages(), "Wyncourt: There are too many or too long paths to start \"" + recorder + "\"!\n");
}

// A dropped wide path that cannot be converted fails the drop instead of being left out.
TEST_F(DropTargetTest, AWidePathThatCannotBeConvertedFailsTheDrop)
{
    registerRecorder();
    std::string block = dropFilesBlock({path("photos/a.jpg"), path("photos/b.jpg")}, true);
    const std::u16string good = utf16(path("photos/b.jpg"));
    // The UTF-16 bytes of the second path are found inside the wide block.
    const std::size_t at = block.find(std::string(reinterpret_cast<const char *>(good.data()), good.size() * 2));
    ASSERT_NE(at, std::string::npos);
    const char16_t lone = 0xD800;
    // Its last code unit starts at byte 2 × (length − 1) of the match. For a path of 20 units that
    // is byte 38, and it is overwritten with a lone high surrogate, which cannot be converted to
    // UTF-8.
    block.replace(at + 2 * (good.size() - 1), 2, reinterpret_cast<const char *>(&lone), 2);
    TestDataObject data(block);
    IDropTarget *dropTarget = loadedTarget(target);
    DWORD effect = Untouched;
    // The whole DragEnter fails and offers no effect; the remaining good path is not dropped on
    // its own.
    EXPECT_EQ(dropTarget->DragEnter(&data, 0, Nowhere, &effect), E_INVALIDARG);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    dropTarget->Release();
}

TEST_F(DropTargetTest, AFileWithoutARegisteredTypeAcceptsNothing)
{
    registerRecorder();
    // Types that a scan past the last "/", or a "\" taken as a key separator, would find.
    addToRegistry("[HKEY_CLASSES_ROOT\\.nodefault]\n\"Other\"=\"x\"\n\n"
                  "[HKEY_CLASSES_ROOT\\.emptytype]\n@=\"\"\n\n"
                  "[HKEY_CLASSES_ROOT\\.old/readme]\n@=\"Morvane.RenameDrop\"\n\n"
                  "[HKEY_CLASSES_ROOT\\.rnp\\name]\n@=\"Morvane.RenameDrop\"\n");
    // Targets with no extension, with a dot only in a folder name, with an unregistered extension,
    // and with a key that has no default value or an empty one. The last has a backslash in the
    // name, which must not be read as a registry key separator.
    const std::string targets[] = {path("sets/readme"), path("sets/Data.old/readme"),
                                   path("sets/file.xyz"), path("sets/file.nodefault"),
                                   path("sets/file.emptytype"), path("sets/odd.rnp\\name")};
    for (const std::string &onto : targets) {
        SCOPED_TRACE(onto);
        IDropTarget *dropTarget = loadedTarget(onto);
        TestDataObject data(dropFilesBlock(items));
        DWORD effect = Untouched;
        EXPECT_EQ(dropTarget->DragEnter(&data, 0, Nowhere, &effect), E_FAIL);
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        // Nothing was fetched, so the type is decided before the data is asked for.
        EXPECT_EQ(data.blocksHandedOut(), 0);
        dropTarget->Release();
    }

    // A drop target on which Load was never called has no type to look up and accepts nothing.
    IPersistFile *neverLoaded = createDropTarget();
    IDropTarget *dropTarget = nullptr;
    neverLoaded->QueryInterface(IID_IDropTarget, reinterpret_cast<void **>(&dropTarget));
    TestDataObject data(dropFilesBlock(items));
    DWORD effect = Untouched;
    EXPECT_EQ(dropTarget->DragEnter(&data, 0, Nowhere, &effect), E_FAIL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    dropTarget->Release();
    neverLoaded->Release();
}

TEST_F(DropTargetTest, APathThatIsNotWellFormedLoadsNothing)
{
    registerRecorder();
    IPersistFile *object = createDropTarget();
    IDropTarget *dropTarget = nullptr;
    object->QueryInterface(IID_IDropTarget, reinterpret_cast<void **>(&dropTarget));
    // A path with a lone high surrogate, which cannot be converted.
    const char16_t loneSurrogate[] = {u'/', u'a', 0xD800, u'.', u'r', u'n', u'p', 0};
    EXPECT_EQ(object->Load(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(object->Load(loneSurrogate, 0), E_INVALIDARG);
    TestDataObject data(dropFilesBlock(items));
    DWORD effect = Untouched;
    // Neither Load call loaded anything, so DragEnter fails as it does on a target never loaded.
    EXPECT_EQ(dropTarget->DragEnter(&data, 0, Nowhere, &effect), E_FAIL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    dropTarget->Release();
    object->Release();
}

TEST_F(DropTargetTest, DataWithoutUsableFileDropTakesNoItemsAndReleasesTheLine)
{
    registerRecorder();
    struct BadData {
        const char *name;
        std::string block;
        HRESULT getData;
        HRESULT expected;
    };
    // The first two bytes of the block are overwritten so that the offset of the path list lies
    // past the block's end.
    std::string offsetOutside = dropFilesBlock(items);
    offsetOutside[0] = '\x7F';
    offsetOutside[1] = '\x7F';
    // In order: GetData refuses the format; the list has no paths; the block is cut to 12 bytes,
    // shorter than its head; and the offset points outside the block.
    const BadData cases[] = {
        {"no file-drop format", "", DV_E_FORMATETC, DV_E_FORMATETC},
        {"empty list", dropFilesBlock({}), S_OK, E_INVALIDARG},
        {"cut-off head", dropFilesBlock(items).substr(0, 12), S_OK, E_INVALIDARG},
        {"list offset outside", offsetOutside, S_OK, E_INVALIDARG},
    };
    for (const BadData &c : cases) {
        SCOPED_TRACE(c.name);
        IDropTarget *dropTarget = loadedTarget(target);
        TestDataObject data(c.block, c.getData);
        const int freedBefore = TestDataObject::blocksFreed();
        DWORD effect = Untouched;
        EXPECT_EQ(dropTarget->DragEnter(&data, 0, Nowhere, &effect), c.expected);
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        // Every block handed out was freed even on failure, and no reference on the data was kept.
        EXPECT_EQ(TestDataObject::blocksFreed(), freedBefore + data.blocksHandedOut());
        EXPECT_EQ(data.references(), 1u);

        // The failed DragEnter dropped the line: the program starts with no parameters.
        EXPECT_EQ(dropTarget->Drop(&data, 0, Nowhere, &effect), S_OK);
        expectRecording({recorder}, "");
        dropTarget->Release();
    }

    IDropTarget *dropTarget = loadedTarget(target);
    DWORD effect = Untouched;
    // Null data is refused before any use.
    EXPECT_EQ(dropTarget->DragEnter(nullptr, 0, Nowhere, &effect), E_INVALIDARG);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    dropTarget->Release();
}

TEST_F(DropTargetTest, DropUsesTheLineHeldInEveryState)
{
    registerRecorder("\"Arguments\"=\"-a\"\n");
    TestDataObject first(dropFilesBlock({items[0], items[1]}));
    TestDataObject second(dropFilesBlock({items[2]}));
    DWORD effect = Untouched;

    // Drop without DragEnter: the line Load built, without a trailing blank.
    IDropTarget *dropTarget = loadedTarget(target);
    // Data is not needed here: the line Load built is used, and no trailing blank is left where
    // items would follow.
    EXPECT_EQ(dropTarget->Drop(nullptr, 0, Nowhere, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    expectRecording({recorder, "-a", target}, "-a \"" + target + "\"");

    // A DragEnter after a finished drop builds the whole line again.
    EXPECT_EQ(dropTarget->DragEnter(&first, 0, Nowhere, &effect), S_OK);
    EXPECT_EQ(dropTarget->Drop(&first, 0, Nowhere, &effect), S_OK);
    expectRecording({recorder, "-a", target, items[0], items[1]},
                    "-a " + quoted({target, items[0], items[1]}));

    // A second DragEnter replaces the items of the first instead of adding to them.
    EXPECT_EQ(dropTarget->DragEnter(&first, 0, Nowhere, &effect), S_OK);
    // The second DragEnter rebuilds the line from the target, so only the second object's item is
    // passed.
    EXPECT_EQ(dropTarget->DragEnter(&second, 0, Nowhere, &effect), S_OK);
    EXPECT_EQ(dropTarget->Drop(&second, 0, Nowhere, &effect), S_OK);
    expectRecording({recorder, "-a", target, items[2]}, "-a " + quoted({target, items[2]}));

    // After DragLeave no line is held: the program starts without parameters.
    EXPECT_EQ(dropTarget->DragEnter(&first, 0, Nowhere, &effect), S_OK);
    EXPECT_EQ(dropTarget->DragLeave(), S_OK);
    EXPECT_EQ(dropTarget->Drop(&first, 0, Nowhere, &effect), S_OK);
    expectRecording({recorder}, "");

    // Reset so the check below shows that DragOver does not write the effect.
    effect = Untouched;
    EXPECT_EQ(dropTarget->DragOver(0, Nowhere, &effect), E_NOTIMPL);
    EXPECT_EQ(effect, Untouched);
    dropTarget->Release();
    // Each data object is back to the one reference the test holds, after every DragEnter and
    // Drop.
    EXPECT_EQ(first.references(), 1u);
    EXPECT_EQ(second.references(), 1u);
    EXPECT_TRUE(noChildLeft());
}

} // namespace
