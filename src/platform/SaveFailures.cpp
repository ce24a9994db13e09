#include "SaveFailures.h"

#include "AppFolder.h"
#include "AtomicFile.h"
#include "Fso.h"
#include "MessageService.h"

#include <QMutex>
#include <QSet>

namespace savefailure {

namespace {

QMutex &mutex()
{
    static QMutex m;
    return m;
}

Teller &teller()
{
    static Teller told;
    return told;
}

// The files whose failure was told and that have not been saved since.
QSet<QString> &toldFiles()
{
    static QSet<QString> told;
    return told;
}

// A file in a program folder that cannot be one: that was told at start, for every file in it.
bool inProblemProgramFolder(const QString &path)
{
    const QString problem = AppFolderProblem();
    if (problem.isEmpty())
        return false;
    // The folder of the path as the program named it, not made absolute by its text: a relative
    // path made absolute that way would name a folder from "/" once the working folder is gone.
    const QString folder = fso::ParentOf(path);
    const QString programFolder = AppFolder();
    return folder == programFolder || folder.startsWith(programFolder + u'/');
}

} // namespace

void setTeller(Teller told)
{
    const QMutexLocker lock(&mutex());
    teller() = std::move(told);
}

bool report(const QString &what, const QString &path, const vb::Status &result, const Teller &shownBy)
{
    const QString &file = path;
    if (result) {
        const QMutexLocker lock(&mutex());
        toldFiles().remove(file);
        return false;
    }
    if (inProblemProgramFolder(path))
        return false;
    Teller show;
    {
        const QMutexLocker lock(&mutex());
        if (toldFiles().contains(file))
            return false;
        toldFiles().insert(file);
        show = shownBy ? shownBy : teller();
    }
    const QString text = textfile::saveFailureText(what, path, result);
    if (show)
        show(text);
    else
        printToStandardError(text);
    return true;
}

void forget(const QString &path)
{
    const QMutexLocker lock(&mutex());
    toldFiles().remove(path);
}

} // namespace savefailure
