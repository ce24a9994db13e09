#pragma once
/** The names a copy is made under before it takes its own. */
#include <QByteArray>
#include <QByteArrayView>

namespace fso::detail {

/** `name` + ".incomplete-copy-" + six random letters or digits, different from call to call and
 *  from process to process, with `name` cut short (never inside a UTF-8 sequence) where the whole
 *  would pass the 255 bytes a name may have. Not hidden: a copy whose process was killed leaves
 *  it in plain sight, saying what it is. */
QByteArray temporaryName(const QByteArray &name);

/** What marks the name an item has for an instant while it is renamed in two steps. */
inline constexpr QByteArrayView RenamingMarker = ".renaming-";
/** `name` + ".renaming-" + six random letters or digits, cut short as temporaryName() is: the
 *  name an item passes through when its new name differs from its old only in case on a file
 *  system that does not tell case apart. An item is only ever left under it when it could take
 *  neither its new name nor its old one back, and the failure then names it. */
QByteArray renamingName(const QByteArray &name);

/** `name` + ".written-meanwhile-" + six random letters or digits, cut short as temporaryName()
 *  is: where the bytes another program wrote into a placeholder under a new name are kept, when
 *  the item renamed over it replaced it (a file system without RENAME_NOREPLACE). */
QByteArray writtenMeanwhileName(const QByteArray &name);

/** `name` + ".moving-" + six random letters or digits, cut short as temporaryName() is: the name a
 *  moved file is given beside its own for the instant between its last look and its removal, out
 *  of reach of a program that opens it by its name. A file is only left under it when its own
 *  name was taken meanwhile (the failure then names it) or the process was killed in that
 *  instant. */
QByteArray movingName(const QByteArray &name);

} // namespace fso::detail
