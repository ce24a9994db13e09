#pragma once
/**
 * One line of the rename log, split into its four fields: folder, old name, new name and
 * result, written by the rename run as "folder : old : new : result".
 */
#include <QString>
#include <QList>
#include <QStringList>
#include <array>

namespace renamewin {

struct LogLine {
    /** "Path", "Original Name", "Modified Name", "Result"; a missing field is empty. */
    std::array<QString, 4> Fields;
    /** How many fields the line holds (1 to 4). */
    int FieldCount = 0;
    /** The two names could be divided in more than one way (a name holds " : ", or begins or
     *  ends so that a separator beside it can be read as its own): Fields[1] and Fields[2] are
     *  the likeliest of them, not what the line says for sure. */
    bool Uncertain = false;

    /** The result text of a successful rename. */
    static const QString Successful;

    /** A line whose result is missing or is not exactly "Rename Successful". */
    bool failed() const { return FieldCount < 4 || Fields[3] != Successful; }

    /**
     * Splits a log line at " : ". The run writes the folder as a path that begins and ends with
     * "/", names that hold no "/", and a result: a line of that shape is read from both ends. Its
     * folder ends at the last "/" before a separator that leaves the two names and the result
     * behind it; its result is the text after the last separator ("Rename Successful" when the
     * line ends so; a result that names the name the item was left under while it was renamed,
     * "NAME.renaming-XXXXXX", begins where that name, made from the old name, does); and its
     * names are divided at the one separator between them. When there are several (a name holds
     * " : ", or one ends in " :" or begins with ": "), the division that makes the two names
     * closest in length is taken and the line is Uncertain. Any other line
     * is split from the left at its first three separators, the fields it lacks staying empty.
     */
    static LogLine parse(const QString &line);

    /** Whether `text` can be a whole line as the run writes it, up to the separator before its
     *  result at least: a folder that begins and ends with "/", then two names without "/". */
    static bool canEndLine(const QString &text);

    /**
     * The lines of a record cut at its CR LFs into `pieces`, joined again where a CR LF is part
     * of a name or a folder: any piece after one that cannot end a line continues it, and so does
     * a piece that does not begin with "/" (no line begins otherwise) but holds a separator (the
     * rest of a name or folder is followed by one). Pieces that no line can be (empty, or text
     * without a separator) after a line that can end continue it too, with the piece after them
     * that begins with "/" or holds a separator: a folder's name may hold CR LF right after text
     * that reads as a whole line. Text before that does not begin with "/", and such pieces after
     * the last line (not the run's), keep their lines as they are. `joinedAcross`, when given, is
     * set to one flag a line: whether it was joined so with a piece that begins with "/", which
     * could be read as a line of its own.
     */
    static QStringList joinPieces(const QStringList &pieces, QList<bool> *joinedAcross = nullptr);
};

} // namespace renamewin
