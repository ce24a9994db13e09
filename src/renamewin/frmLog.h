#pragma once
/**
 * The rename log viewer "Rename Log - Morvane": one grid row per line of the rename log, with
 * the folder, the old and new names and the result; the result cell of a failed rename is red.
 */
#include "FormLayout.h"

#include <QWidget>

class Grid;

namespace engine {
class RenameLog;
}

namespace renamewin {

class frmLog : public QWidget {
    Q_OBJECT
public:
    /** What a new viewer shows: the lines of its log file, or nothing until it is given a
     *  run's lines (ShowRun), so that a file it is not to show is never read. */
    enum class Contents { LogFile, Nothing };

    /** Builds the window and reads the log (Form_Load); `logFile` defaults to the program
     *  folder's "templog.log". */
    explicit frmLog(QWidget *parent = nullptr, QString logFile = {}, Contents contents = Contents::LogFile);

    /** Reads the log again into a fresh grid; a `logFile` that is not empty becomes the file it
     *  reads (the record of the run just ended). */
    void Reload(const QString &logFile);
    /** Shows the lines of the run that just ended, as the run left them, in a fresh grid: its
     *  record file may hold another run's lines by now. That file becomes the one it reads. */
    void ShowRun(const engine::RenameLog &log);
    /** The log file the viewer reads. */
    const QString &logFile() const { return m_logFile; }

    Grid *GridLog = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load(Contents contents);
    void setColumnWidths();
    void readLog();
    void showLines(const QByteArray &bytes);

    FormLayout m_layout;
    QString m_logFile;
};

} // namespace renamewin
