#include "StartupCommandLine.h"

#include "Fso.h"
#include "PathCodec.h"
#include "PathParts.h"
#include "RealPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runs {

StartMode startModeOf(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return StartMode::Normal;
    // "|" is a legal character in a name: only a line that is one single argument opens files.
    return arguments.size() == 1 && arguments.front().contains(u'|') ? StartMode::OpenFiles
                                                                      : StartMode::RenameDrop;
}

QStringList ParseCommandLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    // "|" in the buffer marks the end of an argument.
    QString b;
    bool inQuotes = false;
    bool escaped = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\') {
            if (i + 1 < line.size() && line[i + 1] == u'"') {
                if (b.endsWith(u'\\')) {
                    escaped = true;
                } else {
                    b += c;
                    escaped = false;
                }
            } else {
                b += c;
            }
        } else if (c == u'"') {
            if (!escaped && b.endsWith(u'\\'))
                b[b.size() - 1] = u'"';
            else
                inQuotes = !inQuotes;
            escaped = false;
        } else if (c == u' ') {
            if (inQuotes)
                b += c;
            else if (!b.endsWith(u'|'))
                b += u'|';
            escaped = false;
        } else {
            b += c;
            escaped = false;
        }
    }
    return b.split(u'|');
}

QStringList SplitCommandLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    return line.split(u'|');
}

namespace {

// The bytes of `text` as the kernel is given them.
qsizetype byteLength(const QString &text) { return pathcodec::encode(text).size(); }

} // namespace

bool DroppedItemPaths::askWorkingFolder()
{
    if (!m_workingFolder.isNull())
        return true;
    if (m_workingFolderError != 0)
        return false;
    // The kernel's own path of the folder the process holds: none when that folder was removed
    // (or is deeper than a path may name), and then no text stands in for it. The text must
    // still lead to that very folder (a folder on its way may have been moved or mounted over).
    errno = 0;
    char *cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        m_workingFolderError = errno != 0 ? errno : ENOENT;
        return false;
    }
    const QByteArray text(cwd);
    std::free(cwd);
    struct stat held {};
    struct stat named {};
    if (::stat(".", &held) != 0 || ::stat(text.constData(), &named) != 0) {
        m_workingFolderError = errno;
        return false;
    }
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        m_workingFolderError = ENOENT;
        return false;
    }
    m_workingFolder = pathcodec::decode(text);
    return true;
}

QString DroppedItemPaths::path(const QString &argument)
{
    m_failure.clear();
    if (argument.isEmpty())
        return argument;
    // A bare name in the working folder once that folder is resolved (the usual run inside a
    // folder): joined to the resolved folder without building the full path first.
    if (isBareName(argument))
        return resolvedFolder() + argument;
    QString path = argument;
    if (!path.startsWith(u'/')) {
        if (!askWorkingFolder()) {
            // Without the working folder a relative argument names nothing: it keeps its own
            // text, which no later step reads as a path from the root.
            m_failure = QStringLiteral("The working folder cannot be reached (%1)")
                            .arg(fso::KernelReason(m_workingFolderError));
            return pathparts::withoutTrailingSlashes(argument);
        }
        path = pathparts::joined(m_workingFolder, argument);
    }
    path = pathparts::withoutTrailingSlashes(std::move(path));
    auto [folder, name] = pathparts::split(path);
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        folder = path;  // the item is the folder the whole path leads to
        name.clear();
    }
    if (folder != m_folder || m_folder.isNull()) {
        m_folder = folder;
        const Resolved resolved = resolve(folder);
        m_resolved = resolved.text;
        m_resolvedError = resolved.error;
        m_resolvedFolderBytes = byteLength(resolvedFolder());
        m_resolvedFolds = m_resolvedError == 0 && m_stored.mayFold(m_resolved);
    }
    if (m_resolvedError != 0)
        m_failure = fso::KernelReason(m_resolvedError);
    if (name.isEmpty())
        return m_resolved;
    if (m_failure.isEmpty() && m_resolvedFolds)
        name = m_stored.of(m_resolved, name);
    // An item whose path is longer than the kernel takes cannot be renamed by its path.
    if (m_failure.isEmpty() && m_resolvedFolderBytes + byteLength(name) >= PATH_MAX)
        m_failure = fso::KernelReason(ENAMETOOLONG);
    return resolvedFolder() + name;
}

DroppedItemPaths::Resolved DroppedItemPaths::resolve(const QString &folder)
{
    if (const auto known = m_resolvedFolders.constFind(folder); known != m_resolvedFolders.constEnd())
        return *known;
    Resolved resolved;
    // A folder whose parent was resolved before needs a look at its own name only: a real folder
    // there (not a link) is the parent's resolution and the name. Anything else ("." or "..", a
    // link, an empty part, nothing there, a parent not seen yet) is resolved whole, as the kernel
    // resolves it, in one pass over its parts that stops at the first one missing or too long.
    // Only the folders given are kept, never the folders above them, so that a long argument
    // costs its own length and no more.
    const qsizetype slash = folder.lastIndexOf(u'/');
    const QStringView name = QStringView(folder).mid(slash + 1);
    bool found = false;
    if (slash >= 0 && !name.isEmpty() && name != u"." && name != u"..") {
        const auto parent = m_resolvedFolders.constFind(slash == 0 ? QStringLiteral("/") : folder.left(slash));
        if (parent != m_resolvedFolders.constEnd() && parent->error == 0) {
            const QString candidate = pathparts::joined(parent->text, name.toString());
            struct stat st {};
            if (::lstat(pathcodec::encode(candidate).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
                resolved.text = candidate;
                found = true;
            }
        }
    }
    if (!found) {
        resolved.text = folder;
        // (With a "/" after it: an item's folder must be a folder.)
        if (QByteArray real; fso::RealPath(pathcodec::encode(folder) + '/', real))
            resolved.text = pathcodec::decode(real);
        else
            resolved.error = errno != 0 ? errno : ENOENT;
    }
    // The items are reached through the folder: it must let the kernel search it.
    if (resolved.error == 0 && ::faccessat(AT_FDCWD, pathcodec::encode(resolved.text).constData(), X_OK, AT_EACCESS) != 0)
        resolved.error = errno;
    m_resolvedFolders.insert(folder, resolved);
    return resolved;
}

bool DroppedItemPaths::isBareName(const QString &argument) const
{
    return !argument.isEmpty() && !m_workingFolder.isNull() && !m_folder.isNull() && m_folder == m_workingFolder
           && m_resolvedError == 0 && !m_resolvedFolds && !argument.contains(u'/') && argument != QLatin1String(".")
           && argument != QLatin1String("..")
           // (no UTF-16 unit takes more than three bytes: a short name is not encoded to be measured)
           && (m_resolvedFolderBytes + 3 * argument.size() < PATH_MAX
               || m_resolvedFolderBytes + byteLength(argument) < PATH_MAX);
}

QString DroppedItemPaths::resolvedFolder() const
{
    return m_resolved == QLatin1String("/") ? m_resolved : m_resolved + u'/';
}

QString DotItemName(const QString &argument)
{
    return fso::ItemName(argument);
}

bool NamesDotItem(const QString &argument)
{
    // "." and ".." end in a dot, before any slashes that follow them.
    if (!argument.endsWith(u'.') && !argument.endsWith(u'/'))
        return false;
    const QString name = DotItemName(argument);
    return name == QLatin1String(".") || name == QLatin1String("..");
}

QString DroppedItemPaths::dotItemFolder(const QString &argument)
{
    const QString text = pathparts::withoutTrailingSlashes(argument);
    const QStringView folder = QStringView(text).left(text.lastIndexOf(u'/') + 1);
    const QString path = this->path(folder.isEmpty() ? QStringLiteral(".") : folder.toString());
    return path.endsWith(u'/') ? path : path + u'/';
}

QString GetPathPart(const QString &path, bool folder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (folder)
        return slash < 0 ? QString() : path.left(slash + 1);
    return path.mid(slash + 1);
}

} // namespace runs
