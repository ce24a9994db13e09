#pragma once
/** The per-user settings stores (window places, the list columns), one INI file each, kept as
 *  every store file is (see StoreFile.h). */
#include "StoreFile.h"

#include <QString>
#include <memory>

class QSettings;

/** The store of `application`: inside $VEXLO_HOME when it is set (so a run confined to its
 *  program folder writes nothing elsewhere), else the user's configuration folder. */
std::unique_ptr<QSettings> OpenUserSettings(const QString &application);

/** The per-user store `<organization>/<application>.ini`: in $VEXLO_HOME when it is set (where
 *  the program puts the user's stores then), else in the user's configuration folder. */
std::unique_ptr<QSettings> OpenUserStore(const QString &organization, const QString &application);
