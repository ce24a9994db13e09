#pragma once
/** The names a copy is made under before it takes its own. */
#include <QByteArray>

namespace fso::detail {

/** `name` + ".incomplete-copy-" + six random letters or digits, different from call to call and
 *  from process to process, with `name` cut short (never inside a UTF-8 sequence) where the whole
 *  would pass the 255 bytes a name may have. Not hidden: a copy whose process was killed leaves
 *  it in plain sight, saying what it is. */
QByteArray temporaryName(const QByteArray &name);

} // namespace fso::detail
