#include "StoreFile.h"

#include "AtomicFile.h"
#include "Fso.h"
#include "MessageService.h"
#include "PathCodec.h"
#include "PrivateStoreCopy.h"
#include "TextFile.h"

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <cerrno>
#include <chrono>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a save waits for another store's save in the same folder before it goes on without
// the lock: far longer than any save takes, short enough that a stopped process holding the
// lock never stops this one for good.
constexpr std::chrono::seconds LockWait{5};

// An advisory lock on the folder of a store file, taken by every store of the program while it
// reads the file, merges its changes into it and replaces it. The folder is locked, not the
// file: the file is replaced by a rename, so a lock on it would be a lock on a file that is no
// longer the store's, and a lock file of its own would be one more file in the folder. A folder
// that cannot be opened or locked (a file system without locks) is saved to without the lock.
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(pathcodec::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const auto until = std::chrono::steady_clock::now() + LockWait;
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd;
};

StoreSaveFailureTeller &teller()
{
    static StoreSaveFailureTeller told;
    return told;
}

// A store file's failure is told once in a run: the next save of it would fail the same way.
void tellFailure(const QString &path, const vb::Status &failure)
{
    static QMutex mutex;
    static QSet<QString> told;
    {
        const QMutexLocker lock(&mutex);
        if (told.contains(path))
            return;
        told.insert(path);
    }
    if (teller())
        teller()(path, failure);
    else
        printToStandardError(textfile::saveFailureText(QStringLiteral("settings file"), path, failure));
}

vb::Status noCopy()
{
    return vb::Status::fail(vb::PathFileAccessError,
                            QStringLiteral("Path/File access error (no temporary copy could be written)"));
}

// Why the toolkit could not write a private file of about `size` bytes in `folder` (it does not
// say): the system's answer when as many bytes are written there ("Disk full" on a full disk or
// past a file-size limit); else that no private copy could be written.
vb::Status whyNotWritten(const QString &folder, qint64 size)
{
    const QByteArray probe = pathcodec::encode(folder + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return textfile::systemFailure(errno);
    const QByteArray bytes(qBound<qint64>(4096, size, textfile::MaxProgramFileBytes), '\0');
    int err = 0;
    for (qsizetype done = 0; done < bytes.size() && err == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            err = n == 0 ? ENOSPC : errno;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return err == 0 ? noCopy() : textfile::systemFailure(err);
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

bool readWhole(const QString &path, QByteArray &bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    bytes = in.readAll();
    return in.error() == QFileDevice::NoError;
}

QVariantMap allValues(const QSettings &store)
{
    QVariantMap values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key));
    return values;
}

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
// owner, group and permissions and a link to it stays a link. What this store changed is merged
// into the file as it is when the store goes, so values another store or program wrote since are
// kept, as the toolkit keeps them.
class FileSettings : private StoreCopy, public QSettings {
public:
    FileSettings(StoreCopy copy, QString path, std::optional<QByteArray> opened, vb::Status refusal)
        : StoreCopy(std::move(copy)), QSettings(file, QSettings::IniFormat), m_path(std::move(path)),
          m_openedBytes(std::move(opened)), m_refusal(std::move(refusal)), m_opened(allValues(*this))
    {
    }
    ~FileSettings() override { save(); }
    QString copyFolder() const { return file.left(file.lastIndexOf(u'/')); }

private:
    void save();
    vb::Status textWithChanges(const QByteArray *current, const QVariantMap &changed, const QStringList &removed,
                               QByteArray &text);

    QString m_path;
    std::optional<QByteArray> m_openedBytes;  ///< the file's bytes when the store was opened
    vb::Status m_refusal;                     ///< why the file is neither read nor written
    QVariantMap m_opened;
};

// The file's text with this store's changes, written by the toolkit's writer: `current` is the
// file's text now (null when there is none).
vb::Status FileSettings::textWithChanges(const QByteArray *current, const QVariantMap &changed,
                                         const QStringList &removed, QByteArray &text)
{
    const qint64 size = current ? current->size() : 0;
    if (current && m_openedBytes && *current == *m_openedBytes) {
        // Nobody wrote the file since it was copied: the copy, with this store's changes written
        // into it once, is the new text (the file's text is not parsed a second time).
        sync();
        if (status() == QSettings::AccessError || !readWhole(file, text))
            return whyNotWritten(folder->path(), size);
        return vb::Status::ok();
    }
    // The file changed (or is new): its text now, with this store's changes on top.
    std::unique_ptr<QTemporaryDir> own;
    QTemporaryDir *place = folder.get();
    if (!place) {
        own = storecopy::makePrivateFolder(m_path);
        place = own.get();
    }
    if (!place)
        return noCopy();
    const QString merged = place->filePath(QStringLiteral("merged.ini"));
    if (!writeWhole(merged, current ? *current : QByteArray()))
        return whyNotWritten(place->path(), size);
    {
        QSettings store(merged, QSettings::IniFormat);
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            store.setValue(it.key(), it.value());
        for (const QString &key : removed)
            store.remove(key);
        store.sync();
        // (A line the reader did not understand is kept as the toolkit keeps it.)
        if (store.status() == QSettings::AccessError)
            return whyNotWritten(place->path(), size);
    }
    return readWhole(merged, text) ? vb::Status::ok() : noCopy();
}

void FileSettings::save()
{
    while (!group().isEmpty())
        endGroup();
    const QVariantMap now = allValues(*this);
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = m_opened.constFind(it.key());
        if (was == m_opened.cend() || *was != it.value())
            changed.insert(it.key(), it.value());
    }
    QStringList removed;
    for (auto it = m_opened.cbegin(); it != m_opened.cend(); ++it) {
        if (!now.contains(it.key()))
            removed << it.key();
    }
    if (changed.isEmpty() && removed.isEmpty())
        return;
    if (!m_refusal)
        return tellFailure(m_path, m_refusal);

    QString target;
    vb::Status st = textfile::resolveWriteTarget(m_path, target);
    if (!st)
        return tellFailure(m_path, st);
    // Saving a new store file makes its folder (a folder that cannot be made is the commit's
    // "Path not found").
    const QString folder = fso::ParentOf(target);
    if (!fso::FolderExists(folder))
        fso::MakeFolders(folder);
    // From the read to the replacement no other store of the program saves in this folder, so
    // what one saves is never lost to another's merge.
    const FolderLock lock(folder);
    QByteArray current;
    st = textfile::readBytes(m_path, current);
    const bool exists = st || st.number != vb::FileNotFound;
    if (!st && exists)
        return tellFailure(m_path, st);
    QByteArray text;
    st = textWithChanges(exists ? &current : nullptr, changed, removed, text);
    if (!st)
        return tellFailure(m_path, st);
    if (exists && text == current)
        return;

    textfile::AtomicFile out(m_path);
    st = out.open();
    if (st)
        st = out.write(text);
    if (st)
        st = out.commit();
    if (!st)
        tellFailure(m_path, st);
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
        return keptNowhere(noCopy());
    const QString copy = folder->filePath(copyName);
    if (!writeWhole(copy, bytes))
        return keptNowhere(whyNotWritten(folder->path(), bytes.size()));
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

void setStoreSaveFailureTeller(StoreSaveFailureTeller told)
{
    teller() = std::move(told);
}
