#pragma once
/**
 * What a store changed, and the store file's text with those changes merged into it as the file
 * is now, so that values another store or another run of the program wrote since are kept.
 */
#include "VbError.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

class QSettings;
class QTemporaryDir;

namespace storemerge {

/** Values set and keys removed. */
struct Changes {
    QVariantMap changed;
    QStringList removed;

    bool isEmpty() const { return changed.isEmpty() && removed.isEmpty(); }
    /** Takes `later` on top of these: a key set or removed later ends as `later` left it. */
    void add(const Changes &later);
};

/** Every value of `store` (its keys as allKeys() gives them). */
QVariantMap allValues(const QSettings &store);

/** What changed from `before` to `after`. */
Changes changesBetween(const QVariantMap &before, const QVariantMap &after);

/** Sets and removes in `store` what `changes` hold. */
void apply(QSettings &store, const Changes &changes);

/** The text of the store file `storeFile` as it is now (`current`; null when there is none) with
 *  `changes` on top, written by the toolkit's INI writer (a line its reader did not understand
 *  is kept as the toolkit keeps it) in the private folder `place`, or in one made for the file
 *  when `place` is null. */
vb::Status mergedText(const QString &storeFile, QTemporaryDir *place, const QByteArray *current,
                      const Changes &changes, QByteArray &text);

} // namespace storemerge
