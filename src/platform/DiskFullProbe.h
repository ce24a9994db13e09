#pragma once
/**
 * Why the toolkit's INI writer could not write a store's private copy: it does not say, so the
 * folder is asked by writing as many bytes there.
 */
#include "VbError.h"

#include <QString>

namespace diskprobe {

/** Why a private file of about `size` bytes could not be written in `folder`: the system's
 *  answer when as many bytes are written to a file there ("Disk full" on a full disk or past a
 *  file-size limit, "Permission denied", ...); else storecopy::noCopy(). The probe's file is removed. */
vb::Status whyNotWritten(const QString &folder, qint64 size);

} // namespace diskprobe
