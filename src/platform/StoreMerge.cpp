/*
 * Tracks what a store changed as a map of set values and a list of removed keys. It rebuilds a
 * store file's text by writing the file's current bytes into a private copy, applying the changes
 * there through the toolkit's INI store, and reading the copy back.
 */
#include "StoreMerge.h"

#include "DiskFullProbe.h"
#include "PrivateStoreCopy.h"

#include <QSettings>
#include <QTemporaryDir>

namespace storemerge {

void Changes::add(const Changes &later)
{
    // For example, if earlier changes set k=1 and later ones remove k, then k leaves changed and
    // joins removed once.
    for (auto it = later.changed.cbegin(); it != later.changed.cend(); ++it) {
        changed.insert(it.key(), it.value());
        removed.removeAll(it.key());
    }
    for (const QString &key : later.removed) {
        changed.remove(key);
        if (!removed.contains(key))
            removed << key;
    }
}

QVariantMap allValues(const QSettings &store)
{
    QVariantMap values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key));
    return values;
}

Changes changesBetween(const QVariantMap &before, const QVariantMap &after)
{
    Changes changes;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was == before.cend() || *was != it.value())
            changes.changed.insert(it.key(), it.value());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            changes.removed << it.key();
    }
    return changes;
}

void apply(QSettings &store, const Changes &changes)
{
    for (auto it = changes.changed.cbegin(); it != changes.changed.cend(); ++it)
        store.setValue(it.key(), it.value());
    // Removals come after the sets, so a key that is in both ends removed.
    for (const QString &key : changes.removed)
        store.remove(key);
}

vb::Status mergedText(const QString &storeFile, QTemporaryDir *place, const QByteArray *current,
                      const Changes &changes, QByteArray &text)
{
    const qint64 size = current ? current->size() : 0;
    std::unique_ptr<QTemporaryDir> own;
    // Without a place, a private folder is made and owned here; it goes on return.
    if (!place) {
        own = storecopy::makePrivateFolder(storeFile);
        place = own.get();
    }
    if (!place)
        return storecopy::noCopy();
    const QString merged = place->filePath(QStringLiteral("merged.ini"));
    // A null current writes an empty copy, so the changes become the whole text of a new file.
    if (!storecopy::writeCopy(merged, current ? *current : QByteArray()))
        return diskprobe::whyNotWritten(place->path(), size);
    {
        QSettings store(merged, QSettings::IniFormat);
        apply(store, changes);
        store.sync();
        if (store.status() == QSettings::AccessError)
            return diskprobe::whyNotWritten(place->path(), size);
    }
    return storecopy::readCopy(merged, text) ? vb::Status::ok() : storecopy::noCopy();
}

} // namespace storemerge
