#include "ToolkitStore.h"

#include "PathCodec.h"
#include "PathParts.h"
#include "PrivateStoreCopy.h"
#include "StoreFile.h"

#include <QSettings>

#include <climits>
#include <unistd.h>

namespace {

// The toolkit's folder of the stores of `scope`, found without making a store (which reads its
// file, and a FIFO there would never answer): the folder of a store that nobody keeps. Empty
// when the toolkit names no folder.
QString toolkitFolder(QSettings::Scope scope, const QString &organization)
{
    const QString probe =
        QSettings(QSettings::NativeFormat, scope, organization + QStringLiteral(" folder probe")).fileName();
    const qsizetype slash = probe.lastIndexOf(u'/');
    return slash < 0 ? QString() : probe.left(slash);
}

// The folder as its own bytes name it: a name the toolkit was given through a descriptor of
// the process (a folder whose name is not UTF-8, see QtOpenablePath) is the folder it leads to,
// so the store's file is named as the user knows it.
QString ownName(const QString &folder)
{
    const QString link = pathparts::withoutTrailingSlashes(folder);
    if (!link.startsWith(QLatin1String("/proc/self/fd/")))
        return folder;
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(pathcodec::encode(link).constData(), target.data(), size_t(target.size()));
    if (n <= 0 || target.at(0) != '/')
        return folder;
    return pathcodec::decode(target.left(n));
}

} // namespace

void WithToolkitStore(const QString &organization, const std::function<void()> &work)
{
    const QString userFolder = toolkitFolder(QSettings::UserScope, organization);
    const QString systemFolder = toolkitFolder(QSettings::SystemScope, organization);
    if (userFolder.isEmpty() || systemFolder.isEmpty()) {
        work();
        return;
    }
    const QString name = organization + QStringLiteral(".conf");
    // While the work runs, the toolkit's store of the organization is the store's private copy
    // (the very file, so the store sees what the toolkit writes there), or a store kept nowhere;
    // the store then merges it into the file. The system-wide store the toolkit falls back to
    // is one kept nowhere as well: it is a file nobody checked (with a program folder of its
    // own, the user's store itself), and a FIFO there would never answer.
    QString copyFolder;
    const std::unique_ptr<QSettings> store =
        OpenStoreFileShared(ownName(userFolder) + u'/' + name, name, copyFolder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, copyFolder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, storecopy::nowhereFolder());
    work();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemFolder);
}
