#pragma once
/**
 * The names folders keep. On a folder that does not tell case apart (an exFAT or FAT memory card,
 * NTFS, a case-folding folder of ext4 or tmpfs) a name finds its entry under any spelling of
 * case: "Photo.jpg" opens "photo.jpg". A name given by the user (an argument) is taken as the
 * entry it finds, spelled as the folder keeps it, so that what is renamed, and what the new name
 * is compared with, is that entry's own name.
 */
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace fso {

/** Whether the folder `dir` (a descriptor) may not tell case apart: its file system is one of the
 *  Windows family or a FUSE driver (which may be one), or it is a case-folding folder. */
bool mayFoldCase(int dir);

/** The item that holds the name of the path `path` (its folder's path, then the name as the folder
 *  keeps it: "/card/CLASH.TXT" for "/card/clash.txt" on a card), for a message about a name
 *  taken; empty when nothing holds it. */
QString EntryHolding(const QString &path);

/** Looks up names as folders keep them, listing each folder once for the names asked of it in a
 *  row. */
class StoredNames {
public:
    /** The name the folder `folder` keeps for the entry `name` finds there: `name` itself where the
     *  folder tells case apart, lists `name` as it is, or `name` finds nothing; otherwise the one
     *  entry it lists of another spelling of `name`, when that is the entry `name` finds (the same
     *  kind, size and modification time). With several such entries, or none, `name`. */
    QString of(const QString &folder, const QString &name);
    /** Whether the folder `folder` may not tell case apart (see mayFoldCase()); false when it
     *  cannot be opened. */
    bool mayFold(const QString &folder);

private:
    QHash<QString, bool> m_folds;
    QString m_listed;  // the folder m_names and m_byFolded list
    QSet<QByteArray> m_names;
    QMultiHash<QString, QByteArray> m_byFolded;
};

} // namespace fso
