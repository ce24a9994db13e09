// What a memory card refuses by its own rules, on a real exFAT and a real FAT file system: a name holding ":",
// "?", a line feed (as the pictures' dates "2024:05:06 09:07:08" make them), a symbolic link, two
// names that differ only in case. A rename or a copy that meets one says what the card refused,
// naming the item, where the driver's own answer would say "File not found" of an item that is
// there.
#include "ExfatMount.h"
#include "FatMount.h"
#include "Fso.h"
#include "FsoCaseSupport.h"
#include "FsoRefusals.h"
#include "TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <unistd.h>

using fsocase::entries;
using fsocase::shown;
using testfiles::writeFile;

namespace {

enum class CardKind { Exfat, Fat };

// Each test runs on a card of each kind, mounted for it.
class FsoCardRefusals : public ::testing::TestWithParam<CardKind> {
protected:
    void SetUp() override
    {
        bool ok = false;
        std::string why;
        if (GetParam() == CardKind::Exfat) {
            exfat = std::make_unique<testfiles::ExfatMount>();
            ok = exfat->ok();
            why = exfat->why();
            cardPath = exfat->path();
        } else {
            fat = std::make_unique<testfiles::FatMount>();
            ok = fat->ok();
            why = fat->why();
            cardPath = fat->path();
        }
        if (!ok)
            GTEST_SKIP() << "no file system of the card's kind for the test: " << why;
    }
    // Empties a folder between cases.
    static void clear(const QString &folder)
    {
        for (const QByteArray &name : entries(folder).keys()) {
            const QByteArray path = QFile::encodeName(folder) + '/' + name;
            if (::unlink(path.constData()) != 0)
                ASSERT_TRUE(testfiles::removeTree(QFile::decodeName(path))) << path.toStdString();
        }
    }
    std::unique_ptr<testfiles::ExfatMount> exfat;
    std::unique_ptr<testfiles::FatMount> fat;
    QString cardPath;
    testfiles::TempDir source;
};

INSTANTIATE_TEST_SUITE_P(Cards, FsoCardRefusals, ::testing::Values(CardKind::Exfat, CardKind::Fat),
                         [](const ::testing::TestParamInfo<CardKind> &info) {
                             return info.param == CardKind::Exfat ? "exFAT" : "FAT";
                         });

// The names a card cannot hold, and how a message lists what is wrong in them.
const struct Unholdable {
    const char *name;
    const char *characters;
} unholdableNames[] = {
    {"2024:05:06 09:07:08.jpg", "\":\""},
    {"why?.txt", "\"?\""},
    {"line\nfeed.txt", "a line feed"},
    {"a<b>|c*.txt", "\"<\", \">\", \"|\" or \"*\""},
};

} // namespace

// A rename on the card to a name it cannot hold fails saying so, by the moves and by the renamer
// the rename runs use, for a file and a folder alike, and the item keeps its name.
TEST_P(FsoCardRefusals, ARenameToANameTheCardCannotHoldSaysSo)
{
    for (const bool isFolder : {false, true}) {
        for (const bool renamer : {false, true}) {
            for (const Unholdable &c : unholdableNames) {
                SCOPED_TRACE(std::string(isFolder ? "folder" : "file") + (renamer ? ", renamer: " : ", move: ")
                             + c.name);
                clear(cardPath);
                writeFile(cardPath + (isFolder ? "/item/inside.txt" : "/item"), "kept");
                const auto before = entries(cardPath);
                const QString to = QString::fromUtf8(c.name);
                vb::Status st;
                if (renamer) {
                    fso::ItemRenamer items;
                    st = items.rename(cardPath + u'/', QStringLiteral("item"), to, isFolder);
                } else {
                    const QString from = cardPath + QStringLiteral("/item");
                    st = isFolder ? fso::MoveFolder(from, cardPath + u'/' + to)
                                  : fso::MoveFile(from, cardPath + u'/' + to);
                }
                EXPECT_EQ(st.number, vb::BadFileNameOrNumber) << st.description.toStdString();
                EXPECT_EQ(st.description,
                          QStringLiteral("The file system here cannot hold %1 in a name").arg(c.characters));
                EXPECT_EQ(entries(cardPath), before) << shown(entries(cardPath));
            }
        }
    }
}

// The kernel's exfat and vfat drivers refuse such a name with EINVAL where exfat-fuse says
// ENOENT and fusefat EPERM: each is read as the card's refusal, on the card only; other answers
// keep their own reasons.
TEST_P(FsoCardRefusals, EitherDriversAnswerIsReadAsTheCardsRefusal)
{
    const QString onCard = cardPath + QStringLiteral("/2024:05:06 09:07:08.jpg");
    const QString elsewhere = source.path() + QStringLiteral("/2024:05:06 09:07:08.jpg");
    const struct {
        int err;
        QString target;
        bool refused;
    } cases[] = {
        {ENOENT, onCard, true},     {EINVAL, onCard, true},      {EPERM, onCard, true},   {EACCES, onCard, false},
        {EEXIST, onCard, false},    {ENOENT, elsewhere, false},  {EINVAL, elsewhere, false},
        {ENOENT, cardPath + QStringLiteral("/plain.jpg"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString() + ", errno " + std::to_string(c.err));
        const vb::Status st = fso::detail::renameRefusal(c.err, c.target);
        EXPECT_EQ(!st, c.refused) << st.description.toStdString();
        if (c.refused)
            EXPECT_EQ(st.description, QStringLiteral("The file system here cannot hold \":\" in a name"));
    }
}

// Where the file system holds any name, a rename that fails as the card's would (the source gone
// between the look and the rename: ENOENT) keeps its own reason, whatever the new name holds.
TEST(FsoNameRefusals, AFileSystemThatHoldsAnyNameKeepsItsOwnReasons)
{
    testfiles::TempDir folder;
    writeFile(folder.path() + "/item", "kept");
    const fso::MoveCalls saved = fso::setMoveCalls(
        {[](int, const char *, int, const char *, unsigned) {
             errno = ENOENT;
             return -1;
         },
         fso::systemMoveCalls().link});
    for (const Unholdable &c : unholdableNames) {
        SCOPED_TRACE(c.name);
        const vb::Status st = fso::MoveFile(folder.path() + "/item", folder.path() + u'/' + QString::fromUtf8(c.name));
        EXPECT_EQ(st.description, QStringLiteral("File not found"));
    }
    fso::setMoveCalls(saved);
}

// A copy or move onto the card of an item it cannot take (a name it cannot hold, a symbolic
// link, two names that differ only in case), at the top or deep in a folder, fails naming that
// item by its source path and what the card refuses; nothing is left on the card, and a move
// leaves its source whole.
TEST_P(FsoCardRefusals, ACopyOntoTheCardNamesTheItemItCannotTake)
{
    const QString src = source.path();
    const struct Case {
        const char *label;
        std::function<void()> make;  // makes the source's "item"
        QString top;                 // the item copied (its name at the source and on the card)
        bool isFolder;
        int number;
        QString description;  // with %1 for "copied" or "moved"
    } cases[] = {
        {"a file of a picture's date", [&] { writeFile(src + "/2024:05:06 09:07:08.jpg", "picture"); },
         "2024:05:06 09:07:08.jpg", false, vb::BadFileNameOrNumber,
         "\"" + src + "/2024:05:06 09:07:08.jpg\" cannot be %1: the target's file system cannot hold \":\" in a name."},
        {"a folder of that date", [&] { writeFile(src + "/2024:05:06/a.jpg", "picture"); }, "2024:05:06", true,
         vb::BadFileNameOrNumber,
         "\"" + src + "/2024:05:06\" cannot be %1: the target's file system cannot hold \":\" in a name."},
        {"a name deep in a folder",
         [&] {
             writeFile(src + "/pics/ok.jpg", "fine");
             writeFile(src + "/pics/2024/why?.jpg", "asked");
         },
         "pics", true, vb::BadFileNameOrNumber,
         "\"" + src + "/pics/2024/why?.jpg\" cannot be %1: the target's file system cannot hold \"?\" in a name."},
        {"a line feed in a folder", [&] { writeFile(src + "/pics/line\nfeed.txt", "text"); }, "pics", true,
         vb::BadFileNameOrNumber,
         "\"" + src + "/pics/line\\nfeed.txt\" cannot be %1: the target's file system cannot hold a line feed in a "
                      "name."},
        {"a link alone", [&] { ASSERT_EQ(::symlink("anywhere", QFile::encodeName(src + "/latest").constData()), 0); },
         "latest", false, vb::PathFileAccessError,
         "\"" + src + "/latest\" cannot be %1: it is a symbolic link, which the target's file system cannot store."},
        {"a link in a folder",
         [&] {
             writeFile(src + "/pics/a.jpg", "picture");
             ASSERT_EQ(::symlink("a.jpg", QFile::encodeName(src + "/pics/latest").constData()), 0);
         },
         "pics", true, vb::PathFileAccessError,
         "\"" + src + "/pics/latest\" cannot be %1: it is a symbolic link, which the target's file system cannot "
                      "store."},
    };
    for (const bool move : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(move ? "move: " : "copy: ") + c.label);
            clear(cardPath);
            clear(src);
            c.make();
            const auto before = entries(src);
            const QString from = src + u'/' + c.top, to = cardPath + u'/' + c.top;
            const vb::Status st = move ? (c.isFolder ? fso::MoveFolder(from, to) : fso::MoveFile(from, to))
                                       : (c.isFolder ? fso::CopyFolder(from, to) : fso::CopyFile(from, to));
            EXPECT_EQ(st.number, c.number) << st.description.toStdString();
            EXPECT_EQ(st.description, c.description.arg(move ? "moved" : "copied"));
            EXPECT_TRUE(entries(cardPath).isEmpty()) << shown(entries(cardPath));
            EXPECT_EQ(entries(src), before) << shown(entries(src));
        }
    }
}

// A folder holding two names that differ only in case cannot go onto the card whole: the copy
// and the move fail naming both, and leave nothing there.
TEST_P(FsoCardRefusals, TwoNamesTheCardCannotTellApartAreNamedBoth)
{
    const QString src = source.path();
    const struct Case {
        const char *label;
        QStringList made;  // below the folder "pics"; a trailing "/" makes a folder
        QString first, second;
    } cases[] = {
        {"two files", {"a.jpg", "A.JPG"}, "a.jpg", "A.JPG"},
        {"two folders, deeper", {"2024/Trip/", "2024/trip/", "2024/ok.jpg"}, "2024/Trip", "2024/trip"},
        {"a file and a folder", {"Notes", "notes/"}, "Notes", "notes"},
    };
    for (const bool move : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(move ? "move: " : "copy: ") + c.label);
            clear(cardPath);
            clear(src);
            for (const QString &rel : c.made) {
                if (rel.endsWith(u'/'))
                    ASSERT_TRUE(QDir().mkpath(src + "/pics/" + rel));
                else
                    writeFile(src + "/pics/" + rel, rel.toUtf8());
            }
            const auto before = entries(src);
            const QString from = src + "/pics", to = cardPath + "/pics";
            const vb::Status st = move ? fso::MoveFolder(from, to) : fso::CopyFolder(from, to);
            EXPECT_EQ(st.number, vb::PathFileAccessError) << st.description.toStdString();
            // Whichever of the two the folder lists first is copied; the other is refused beside it.
            const QString action = move ? QStringLiteral("moved") : QStringLiteral("copied");
            const auto text = [&](const QString &refused, const QString &beside) {
                return QStringLiteral("\"%1/pics/%2\" cannot be %3 beside \"%1/pics/%4\": the target's file system "
                                      "does not tell the two names apart.")
                    .arg(src, refused, action, beside);
            };
            EXPECT_TRUE(st.description == text(c.first, c.second) || st.description == text(c.second, c.first))
                << st.description.toStdString();
            EXPECT_TRUE(entries(cardPath).isEmpty()) << shown(entries(cardPath));
            EXPECT_EQ(entries(src), before) << shown(entries(src));
        }
    }
}
