#pragma once
// What the tests of renames to another spelling of case share: a folder's entries and contents as
// the kernel lists them.
#include "CardDriver.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsocase {

/** The entries of the folder `path` (but "." and "..") with what each holds: a file's bytes, a
 *  folder's "<folder>" followed by its own entries, as the system lists them. */
inline QMap<QByteArray, QByteArray> entries(const QString &path)
{
    QMap<QByteArray, QByteArray> found;
    const QByteArray folder = QFile::encodeName(path);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QString full = path + u'/' + QFile::decodeName(name);
        struct stat st;
        if (::lstat(QFile::encodeName(full).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            QByteArray inside = "<folder>";
            const auto below = entries(full);
            for (auto it = below.cbegin(); it != below.cend(); ++it)
                inside += ' ' + it.key() + '=' + it.value();
            found.insert(name, inside);
            continue;
        }
        QFile file(full);
        found.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    ::closedir(dir);
    return found;
}

/** The entries as one line, for a failure's message. */
inline std::string shown(const QMap<QByteArray, QByteArray> &list)
{
    std::string text;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        text += (text.empty() ? "" : ", ") + it.key().toStdString() + "=" + it.value().toStdString();
    return "{" + text + "}";
}

using carddriver::AnsweringAs;
using carddriver::Driver;
using carddriver::driverName;
using carddriver::kernelRename;

} // namespace fsocase
