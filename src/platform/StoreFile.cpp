#include "StoreFile.h"

#include "AtomicFile.h"
#include "DiskFullProbe.h"
#include "Fso.h"
#include "PrivateStoreCopy.h"
#include "SaveFailures.h"
#include "StoreLock.h"
#include "StoreMerge.h"
#include "TextFile.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <optional>

namespace {

using storemerge::Changes;

const QString StoreKind = QStringLiteral("settings file");

// The changes of stores that found their folder locked by another run for longer than the wait,
// by store file: kept while the program runs, seen by every store of that file opened since, and
// saved with the next save of that file or when the program ends.
QMutex &pendingMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Changes> &pending()
{
    static QHash<QString, Changes> changes;
    return changes;
}

Changes pendingOf(const QString &path)
{
    const QMutexLocker lock(&pendingMutex());
    return pending().value(path);
}

Changes takePending(const QString &path)
{
    const QMutexLocker lock(&pendingMutex());
    return pending().take(path);
}

// Keeps `changes` under any kept since they were taken (those came later).
void keepPending(const QString &path, Changes changes)
{
    const QMutexLocker lock(&pendingMutex());
    changes.add(pending().value(path));
    pending().insert(path, changes);
}

// The folders whose lock another run held past the wait at the last try: a later save there tries
// in passing, so that the waits of several files in one folder do not add up.
QSet<QString> &busyFolders()
{
    static QSet<QString> folders;
    return folders;
}

bool knownBusy(const QString &folder)
{
    const QMutexLocker lock(&pendingMutex());
    return busyFolders().contains(folder);
}

void markBusy(const QString &folder, bool busy)
{
    const QMutexLocker lock(&pendingMutex());
    if (busy)
        busyFolders().insert(folder);
    else
        busyFolders().remove(folder);
}

vb::Status lockedOut(bool atTheEnd)
{
    return vb::Status::fail(
        vb::PathFileAccessError,
        atTheEnd ? QStringLiteral("Path/File access error (another run of the program kept its folder locked until "
                                  "this one ended; the changed values were not saved)")
                 : QStringLiteral("Path/File access error (another run of the program kept its folder locked; the "
                                  "changed values are kept, and saved with the next save of the file or when the "
                                  "program ends)"));
}

// The store file's bytes now (`exists` false, and no failure, when there is none).
vb::Status readNow(const QString &path, QByteArray &bytes, bool &exists)
{
    bytes.clear();
    const vb::Status st = textfile::readBytes(path, bytes);
    exists = st || st.number != vb::FileNotFound;
    return st || !exists ? vb::Status::ok() : st;
}

// How often a save without the lock merges into a file that other programs keep saving; its
// last merge replaces the file without a further read.
constexpr int MostMergesWithoutLock = 50;

// Where the toolkit's INI reader and writer keep a store's text: a private copy of the store's
// file in a private folder, or, for a file that is not there or is refused, a file in a folder
// where nothing can be (the values then last while the program runs).
struct StoreCopy {
    std::unique_ptr<QTemporaryDir> folder;  ///< null when the copy is kept nowhere
    QString file;
};

// A store kept in a program file. The toolkit's INI reader and writer keep the stored text as it
// always was, but work on a private copy: the file itself is read by the program's own reader
// (without waiting, a regular file only) and replaced through AtomicFile, so that it keeps its
// owner, group and permissions and a link to it stays a link.
class FileSettings : private StoreCopy, public QSettings {
public:
    FileSettings(StoreCopy copy, QString path, std::optional<QByteArray> opened, vb::Status refusal)
        : StoreCopy(std::move(copy)), QSettings(file, QSettings::IniFormat), m_path(std::move(path)),
          m_openedBytes(std::move(opened)), m_refusal(std::move(refusal))
    {
        // What an earlier store of the file could not save yet is this store's as well.
        storemerge::apply(*this, pendingOf(m_path));
        m_opened = storemerge::allValues(*this);
    }
    ~FileSettings() override { save(); }
    QString copyFolder() const { return file.left(file.lastIndexOf(u'/')); }
    /** The last save of the program's run: kept changes alone wait for the lock as a store's
     *  own do, and what cannot be saved now is lost, which is told even when the file's failure
     *  was told before (that box said the values were kept). */
    void saveAtTheEnd() { m_atTheEnd = true; }

private:
    void save();
    vb::Status saveChanges(const Changes &changes, bool onlyOwn, std::chrono::milliseconds wait);
    vb::Status newText(const QByteArray &current, bool exists, const Changes &changes, bool onlyOwn, QByteArray &text);
    vb::Status replaceMerged(const Changes &changes, bool onlyOwn, bool held, QByteArray current, bool exists);

    QString m_path;
    std::optional<QByteArray> m_openedBytes;  ///< the file's bytes when the store was opened
    vb::Status m_refusal;                     ///< why the file is neither read nor written
    QVariantMap m_opened;
    bool m_atTheEnd = false;
    bool m_lockedOut = false;  ///< the save found the lock held by another past the wait
};

void FileSettings::save()
{
    while (!group().isEmpty())
        endGroup();
    const Changes own = storemerge::changesBetween(m_opened, storemerge::allValues(*this));
    Changes changes = takePending(m_path);
    const bool onlyOwn = changes.isEmpty();
    if (onlyOwn && own.isEmpty())
        return;
    changes.add(own);
    // A store's own changes wait for the lock. Once a save found it held past the wait, the
    // file's later saves try again in passing (a window that closes, a store opened to be read
    // cost no second wait): the changes are kept, and waited for when the program ends.
    const bool wait = (onlyOwn && !own.isEmpty()) || m_atTheEnd;
    const vb::Status saved = saveChanges(changes, onlyOwn, wait ? storelock::saveWait() : std::chrono::milliseconds(0));
    // Changes kept from a save that found the lock held stay kept whatever fails now (the box
    // said they are kept); a store's own changes only while another run holds the lock.
    if (!saved && (!onlyOwn || m_lockedOut) && !m_atTheEnd)
        keepPending(m_path, changes);
    if (!saved && m_atTheEnd)
        savefailure::forget(m_path);
    // Told with the lock let go: a box waits for the user, and no other save waits for the box.
    savefailure::report(StoreKind, m_path, saved);
}

// Merges `changes` into the file and replaces it, under the folder's lock (let go on return).
// `onlyOwn`: the changes are this store's alone, made on the copy of the file as it was opened.
vb::Status FileSettings::saveChanges(const Changes &changes, bool onlyOwn, std::chrono::milliseconds wait)
{
    if (!m_refusal)
        return m_refusal;
    QString target;
    vb::Status st = textfile::resolveWriteTarget(m_path, target);
    if (!st)
        return st;
    // Saving a new store file makes its folder (a folder that cannot be made is the commit's
    // "Path not found").
    const QString folder = fso::ParentOf(target);
    if (!fso::FolderExists(folder))
        fso::MakeFolders(folder);
    // From the read to the replacement no other store of the program saves in this folder, so
    // what one saves is never lost to another's merge. While another holds the lock nothing is
    // replaced: that run may be about to replace the file with a text read before this save.
    const storelock::FolderLock lock(folder, knownBusy(folder) ? std::chrono::milliseconds(0) : wait);
    const bool busy = lock.state() == storelock::FolderLock::State::Busy;
    markBusy(folder, busy);
    if (busy) {
        m_lockedOut = true;
        return lockedOut(m_atTheEnd);
    }
    QByteArray current;
    bool exists = false;
    st = readNow(m_path, current, exists);
    if (!st)
        return st;
    return replaceMerged(changes, onlyOwn, lock.state() == storelock::FolderLock::State::Held, current, exists);
}

// The file's text `current` (`exists` false when there is none) with `changes` on top.
vb::Status FileSettings::newText(const QByteArray &current, bool exists, const Changes &changes, bool onlyOwn,
                                 QByteArray &text)
{
    if (onlyOwn && exists && m_openedBytes && current == *m_openedBytes) {
        // Nobody wrote the file since it was copied: the copy, with this store's changes written
        // into it once, is the new text (the file's text is not parsed a second time).
        sync();
        if (status() == QSettings::AccessError || !storecopy::readCopy(file, text))
            return diskprobe::whyNotWritten(StoreCopy::folder->path(), exists ? current.size() : 0);
        return vb::Status::ok();
    }
    // The file changed (or is new): its text now, with the changes on top.
    return storemerge::mergedText(m_path, StoreCopy::folder.get(), exists ? &current : nullptr, changes, text);
}

// Replaces the file, read as `current`, with `changes` merged into it. Without the lock (`held`
// false: a file system without locks, a folder that may not be read) another program may save the
// file meanwhile: the file is read once more just before it is replaced, and merged into again
// when it changed. What another saves between that last read and the replacement can still be
// lost.
vb::Status FileSettings::replaceMerged(const Changes &changes, bool onlyOwn, bool held, QByteArray current, bool exists)
{
    for (int merge = 1;; ++merge) {
        QByteArray text;
        vb::Status st = newText(current, exists, changes, onlyOwn, text);
        if (!st)
            return st;
        if (exists && text == current)
            return vb::Status::ok();
        const bool lastMerge = held || merge == MostMergesWithoutLock;
        bool changedMeanwhile = false;
        const auto unchanged = [&] {
            if (lastMerge)
                return vb::Status::ok();
            QByteArray now;
            bool existsNow = false;
            vb::Status read = readNow(m_path, now, existsNow);
            if (read && (existsNow != exists || now != current)) {
                changedMeanwhile = true;
                current = now;
                exists = existsNow;
                read = vb::Status::fail(vb::PathFileAccessError);
            }
            return read;
        };
        textfile::AtomicFile out(m_path);
        st = out.open();
        if (st)
            st = out.write(text);
        if (st)
            st = out.commit(unchanged);
        if (!changedMeanwhile)
            return st;
    }
}

std::unique_ptr<FileSettings> openStore(const QString &path, const QString &copyName)
{
    const auto keptNowhere = [&](const vb::Status &refusal) {
        return std::make_unique<FileSettings>(StoreCopy{nullptr, storecopy::nowhereFolder() + u'/' + copyName}, path,
                                              std::nullopt, refusal);
    };
    // Checked before anything is read: a FIFO would never answer, and what is no regular file
    // (nor a link to one) is never replaced.
    QString target;
    vb::Status st = textfile::resolveWriteTarget(path, target);
    if (!st)
        return keptNowhere(st);
    QByteArray bytes;
    st = textfile::readBytes(path, bytes);
    if (!st)
        return keptNowhere(st.number == vb::FileNotFound ? vb::Status::ok() : st);
    std::unique_ptr<QTemporaryDir> folder = storecopy::makePrivateFolder(path);
    if (!folder)
        return keptNowhere(storecopy::noCopy());
    const QString copy = folder->filePath(copyName);
    if (!storecopy::writeCopy(copy, bytes))
        return keptNowhere(diskprobe::whyNotWritten(folder->path(), bytes.size()));
    return std::make_unique<FileSettings>(StoreCopy{std::move(folder), copy}, path, bytes, vb::Status::ok());
}

} // namespace

std::unique_ptr<QSettings> OpenStoreFileShared(const QString &path, const QString &copyName, QString &copyFolder)
{
    auto store = openStore(path, copyName);
    copyFolder = store->copyFolder();
    return store;
}

std::unique_ptr<QSettings> OpenStoreFile(const QString &path)
{
    return openStore(path, QStringLiteral("store.ini"));
}

void SavePendingStores()
{
    QStringList paths;
    {
        const QMutexLocker lock(&pendingMutex());
        paths = pending().keys();
        // Each folder is waited for once more, however long ago it was found held.
        busyFolders().clear();
    }
    for (const QString &path : paths)
        openStore(path, QStringLiteral("store.ini"))->saveAtTheEnd();
}
