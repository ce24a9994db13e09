#include "NewNameLookAhead.h"

#include "PreviewTable.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A folder of `count` files "f<i>" beside a folder "outside" with one file, and a grid whose
// rows would rename them: new names that are free, taken by another row's file, taken by
// the row's own file, empty, and names that reach out of the folder.
struct LookAheadFolder {
    explicit LookAheadFolder(size_t count)
    {
        folder = tmp.filePath("files/");
        QDir().mkpath(folder);
        QDir().mkpath(tmp.filePath("outside"));
        testfiles::writeFile(tmp.filePath("outside/kept"), "kept");
        std::vector<engine::PreviewRow> rows(count);
        for (size_t i = 0; i < count; ++i) {
            engine::PreviewRow &row = rows[i];
            row.Original = QStringLiteral("f%1").arg(i);
            row.Path = folder;
            testfiles::writeFile(folder + row.Original, QByteArray::number(qulonglong(i)));
        }
        grid.setRows(std::move(rows));
    }
    QString newName(size_t row) const
    {
        switch (row % 6) {
        case 0: return QStringLiteral("f%1").arg(row + 1);  // a later row's file
        case 1: return QStringLiteral("f%1").arg(row - 1);   // this row's own file
        case 2: return QString();
        case 3: return QStringLiteral("../outside/kept");
        case 4: return QStringLiteral("/");
        default: return QStringLiteral("new%1").arg(row);
        }
    }
    QStringList entries(const QString &path) const
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir tmp;
    QString folder;
    engine::PreviewTable grid;
};

} // namespace

// The look-ahead only looks: every file and folder is as it was, and once the preview has left
// its rows they are the grid's alone again: they are written at once after, as a run's rename
// writes them, by the whole preview or by one that stopped half-way.
TEST(NewNameLookAhead, LooksUpTheNewNamesAndLeavesTheRowsWhenThePreviewEnds)
{
    constexpr size_t Count = runs::NewNameLookAhead::FewestRows + 1000;
    for (const bool endedEarly : {false, true}) {
        SCOPED_TRACE(endedEarly ? "the preview stopped half-way" : "the whole preview");
        LookAheadFolder files(Count);
        ASSERT_TRUE(files.tmp.isValid());
        const QStringList before = files.entries(files.folder);
        const size_t last = endedEarly ? Count / 2 : Count;
        {
            runs::NewNameLookAhead lookAhead;
            for (size_t row = 1; row <= last; ++row) {
                files.grid.setPreview(row, files.newName(row));
                lookAhead.previewed(files.grid, row, false);
            }
            lookAhead.previewed(files.grid, last, true);
            for (size_t row = 1; row <= Count; ++row)
                files.grid.setPreview(row, QStringLiteral("changed%1").arg(row));
        }
        EXPECT_EQ(files.entries(files.folder), before);
        EXPECT_EQ(files.entries(files.tmp.filePath("outside")), QStringList{QStringLiteral("kept")});
        EXPECT_EQ(testfiles::readFile(files.tmp.filePath("outside/kept")), QByteArray("kept"));
    }
}

// A preview left by an exception makes no last call: the look-ahead's end stops its threads.
TEST(NewNameLookAhead, ItsEndStopsThreadsThatStillWait)
{
    LookAheadFolder files(runs::NewNameLookAhead::FewestRows + 10);
    ASSERT_TRUE(files.tmp.isValid());
    {
        runs::NewNameLookAhead lookAhead;
        for (size_t row = 1; row <= 10; ++row) {
            files.grid.setPreview(row, files.newName(row));
            lookAhead.previewed(files.grid, row, false);
        }
    }
    files.grid.setPreview(1, QStringLiteral("changed"));
    EXPECT_EQ(files.entries(files.folder).size(), qsizetype(runs::NewNameLookAhead::FewestRows + 10));
}
