#pragma once
// Small helpers for tests that work on real files in temporary folders.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testfiles {

/** Writes bytes to a file, creating parent folders; fails the test on error. */
void writeFile(const QString &path, const QByteArray &bytes);

/** Writes bytes to a file whose path is given as the system's bytes, so that a name that is not
 *  UTF-8 is made as itself; fails the test on error. */
void writeRawFile(const QByteArray &path, const QByteArray &bytes);

/** Reads a whole file; an empty array when it cannot be opened. */
QByteArray readFile(const QString &path);

/** The folder under the build tree where tests leave screenshots for reviewers. */
QString artifactFolder();

/** Removes the folder `path` and everything in it, going by the system's bytes of each name, so
 *  that names that are not UTF-8 (which the toolkit's recursive removal skips) go too; folders
 *  without read, write or search permission are opened up first. Returns whether the folder is
 *  gone. */
bool removeTree(const QString &path);

/** Makes a chain of `levels` folders named `name`, one inside the other, in the folder `folder`
 *  (the system's bytes), each made through its parent's handle so that the chain may go deeper
 *  than a path can name; with `file`, an empty file "f" at the bottom. Fails the test on error. */
void makeFolderChain(const QByteArray &folder, const QByteArray &name, int levels, bool file);

/** The variable that keeps $TMPDIR as it was given to a test program that a test starts with a
 *  temporary folder that cannot be used on purpose (see settleTemporaryFolder()). */
inline constexpr char TemporaryFolderAsGiven[] = "MORVANE_TEST_TMPDIR_AS_GIVEN";

/** Makes sure every temporary folder of the test program lands in a real folder. The toolkit's
 *  temporary path is empty when $TMPDIR names no folder (or names none and "/tmp" is missing),
 *  and a temporary folder made from it would land at the top of the file system. When that path
 *  is not a folder one may write into, or is "/" itself, $TMPDIR is set to "/tmp" or else to
 *  "test-tmp" in the build folder; with neither, the program stops. Left alone when
 *  TemporaryFolderAsGiven is set. */
void settleTemporaryFolder();

/** A temporary folder that is removed with everything in it, names that are not UTF-8 included
 *  (QTemporaryDir leaves such names, and so their folders, behind). */
class TempDir : public QTemporaryDir {
public:
    using QTemporaryDir::QTemporaryDir;
    ~TempDir()
    {
        if (isValid() && autoRemove())
            removeTree(path());
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

} // namespace testfiles
