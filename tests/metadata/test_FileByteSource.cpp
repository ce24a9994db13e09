#include "FileByteSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using metadata::FileByteSource;

namespace {

QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

// The readers ask for a few bytes here and there, at the head and the end of a file; whichever
// block a read is served from, it gets exactly the file's bytes, fewer near the end, none outside.
TEST(FileByteSource, EveryReadGetsTheFilesOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray bytes = patternBytes(3 * FileByteSource::BlockSize + 123);
    const qint64 size = bytes.size();
    FileByteSource source(writeFile(dir, "f", bytes));
    ASSERT_TRUE(source.open());
    EXPECT_EQ(source.size(), size);
    const struct {
        qint64 position;
        qint64 length;
    } reads[] = {
        {0, 10}, {10, 2000}, {4090, 10}, {0, 4096}, {size - 128, 128}, {size - 10, 100}, {5000, 1},
        {size - 4096 - 1, 2}, {100, 3 * 4096}, {0, size + 50}, {size, 1}, {size + 5, 3}, {-1, 4},
        {20, 0}, {20, -3}, {4095, 4096}, {4096, 4097}, {size - 1, 1},
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(std::to_string(r.position) + "+" + std::to_string(r.length));
        const QByteArray expected = r.position < 0 || r.length <= 0 || r.position >= size
                                        ? QByteArray()
                                        : bytes.mid(r.position, qMin(r.length, size - r.position));
        EXPECT_EQ(source.read(r.position, r.length), expected);
    }

    // A file smaller than a block, and an empty one.
    const QByteArray small = patternBytes(300);
    FileByteSource smallSource(writeFile(dir, "small", small));
    ASSERT_TRUE(smallSource.open());
    EXPECT_EQ(smallSource.read(290, 20), small.mid(290));
    EXPECT_EQ(smallSource.read(0, 10), small.left(10));
    FileByteSource empty(writeFile(dir, "empty", QByteArray()));
    ASSERT_TRUE(empty.open());
    EXPECT_EQ(empty.size(), 0);
    EXPECT_TRUE(empty.read(0, 10).isEmpty());
}

// A file that shrinks after it was opened gives what it still holds, never bytes it has not;
// a folder and a missing file do not open.
TEST(FileByteSource, ShrunkMissingAndFolder)
{
    QTemporaryDir dir;
    const QByteArray bytes = patternBytes(2 * FileByteSource::BlockSize);
    const QString path = writeFile(dir, "f", bytes);
    FileByteSource source(path);
    ASSERT_TRUE(source.open());
    ASSERT_TRUE(QFile::resize(path, 100));
    EXPECT_EQ(source.read(50, 100), bytes.mid(50, 50));
    EXPECT_TRUE(source.read(6000, 10).isEmpty());
    EXPECT_EQ(source.read(90, 5000), bytes.mid(90, 10));

    FileByteSource folder(dir.path());
    EXPECT_FALSE(folder.open());
    EXPECT_TRUE(folder.read(0, 10).isEmpty());
    FileByteSource missing(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(missing.open());
}
