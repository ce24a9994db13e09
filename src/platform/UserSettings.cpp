/*
 * Opens per-user INI stores: with VEXLO_HOME set, the program's file through AppFile or that
 * folder's <organization>/<application>.ini; otherwise that same path under the user's
 * configuration folder.
 */
#include "UserSettings.h"

#include "AppFolder.h"

#include <QSettings>
#include <QStandardPaths>

std::unique_ptr<QSettings> OpenUserStore(const QString &organization, const QString &application)
{
    const QString home = EnvironmentPath("VEXLO_HOME");
    const QString folder = home.isEmpty() ? UserFolder(QStandardPaths::GenericConfigLocation) : home;
    return OpenStoreFile(folder + u'/' + organization + u'/' + application + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> OpenUserSettings(const QString &application)
{
    if (!qEnvironmentVariableIsEmpty("VEXLO_HOME"))
        return OpenStoreFile(AppFile(application + QStringLiteral(".ini")));
    return OpenUserStore(QStringLiteral("Morvane"), application);
}
