// Random renames between spellings of case, on a real exFAT file system (which does not tell case
// apart) and on the temporary folder (which does), through every way the program renames an item.
// On exFAT, as exfat-fuse answers a rename without replacing and as the kernel's drivers do.
// After every step: no content is lost, a rename reported done shows its new name and one that
// failed leaves everything as it was, it fails exactly when another item has the new name on that
// file system, and no temporary name is left. A failure prints the seed and the steps so far.
#include "ExfatMount.h"
#include "Fso.h"
#include "FsoCaseSupport.h"
#include "TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using fsocase::entries;
using fsocase::shown;

namespace {

using Listing = QMap<QByteArray, QByteArray>;

constexpr const char *BaseNames[] = {"img_0001.jpg", "photo.JPG", "readme", "dcim", "a.b", "\xc3\xa4rger.txt",
                                     "\xc3\xa9t\xc3\xa9"};
constexpr unsigned Seeds[] = {1, 2, 3, 4};
constexpr int Steps = 50;

// `name` (UTF-8) with each letter in a case drawn at random.
QByteArray respelled(const QByteArray &name, std::mt19937 &random)
{
    QString text = QString::fromUtf8(name);
    for (QChar &c : text) {
        if (c.isLetter())
            c = random() % 2 ? c.toUpper() : c.toLower();
    }
    return text.toUtf8();
}

QString folded(const QByteArray &name)
{
    return QString::fromUtf8(name).toCaseFolded();
}

// Whether another entry than `self` has the name `name` on a file system that does (or does not)
// tell case apart.
bool takenByAnother(const Listing &listing, const QByteArray &self, const QByteArray &name, bool foldsCase)
{
    for (auto it = listing.cbegin(); it != listing.cend(); ++it) {
        if (it.key() == self)
            continue;
        if (it.key() == name || (foldsCase && folded(it.key()) == folded(name)))
            return true;
    }
    return false;
}

QList<QByteArray> sortedValues(const Listing &listing)
{
    QList<QByteArray> values = listing.values();
    std::sort(values.begin(), values.end());
    return values;
}

// One place to take the steps in.
struct Place {
    const char *what;
    QString folder;
    bool foldsCase;
    fsocase::Driver driver = fsocase::Driver::Fuse;  // how a card's driver answers
};

// Takes `Steps` random steps from `seed` in `place`; stops at the first broken rule.
void takeSteps(const Place &place, unsigned seed)
{
    std::mt19937 random(seed);
    QDir(place.folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(place.folder));
    // The items: files and a folder, each with contents of its own; on a folder that tells case
    // apart, some under two spellings of one name.
    int made = 0;
    for (const char *base : BaseNames) {
        const int spellings = place.foldsCase ? 1 : 1 + int(random() % 2);
        for (int i = 0; i < spellings; ++i) {
            const QByteArray name = respelled(base, random);
            const QString path = place.folder + u'/' + QString::fromUtf8(name);
            if (QFileInfo::exists(path))
                continue;
            if (QByteArray(base) == "dcim")
                testfiles::writeFile(path + QStringLiteral("/inner.txt"), "inside " + QByteArray::number(made++));
            else
                testfiles::writeFile(path, "contents " + QByteArray::number(made++));
        }
    }
    fso::ItemRenamer kept;  // held across steps, as a rename run holds it across rows
    QStringList steps;
    const auto context = [&] {
        return std::string(place.what) + ", seed " + std::to_string(seed) + ", steps:\n  "
               + steps.join(QStringLiteral("\n  ")).toStdString();
    };
    for (int step = 0; step < Steps; ++step) {
        const Listing before = entries(place.folder);
        ASSERT_FALSE(before.isEmpty()) << context();
        const QByteArray from = before.keys().at(int(random() % before.size()));
        const int kind = int(random() % 10);
        QByteArray to;
        if (kind < 5)
            to = respelled(from, random);  // another spelling of its own name
        else if (kind < 8)
            to = respelled(before.keys().at(int(random() % before.size())), random);  // of another's
        else
            to = respelled(BaseNames[random() % std::size(BaseNames)], random);
        if (to == from) {
            const QString text = QString::fromUtf8(from);
            to = (text.toUpper() == text ? text.toLower() : text.toUpper()).toUtf8();
        }
        if (to == from)
            continue;  // a name without letters
        const bool isFolder = before.value(from).startsWith("<folder>");
        const int way = int(random() % 3);
        const QString folder = place.folder + u'/';
        vb::Status st;
        if (way == 0) {
            const QString source = folder + QString::fromUtf8(from), target = folder + QString::fromUtf8(to);
            st = isFolder ? fso::MoveFolder(source, target) : fso::MoveFile(source, target);
        } else if (way == 1) {
            st = kept.rename(folder, QString::fromUtf8(from), QString::fromUtf8(to), isFolder);
        } else {
            fso::ItemRenamer fresh;
            st = fresh.rename(folder, QString::fromUtf8(from), QString::fromUtf8(to), isFolder);
        }
        const char *wayNames[] = {"Move", "ItemRenamer kept", "ItemRenamer"};
        steps << QStringLiteral("%1: %2 -> %3 (%4): %5")
                     .arg(QLatin1String(wayNames[way]), QString::fromUtf8(from), QString::fromUtf8(to),
                          isFolder ? QStringLiteral("folder") : QStringLiteral("file"),
                          st ? QStringLiteral("done") : st.description);
        const Listing after = entries(place.folder);
        // No content lost or made twice, and no temporary name left.
        ASSERT_EQ(sortedValues(after), sortedValues(before)) << shown(after) << "\n" << context();
        for (const QByteArray &name : after.keys())
            ASSERT_FALSE(name.contains(".renaming-")) << shown(after) << "\n" << context();
        // Refused exactly when another item has the name on this file system.
        const bool taken = takenByAnother(before, from, to, place.foldsCase);
        ASSERT_EQ(bool(st), !taken) << shown(before) << " -> " << shown(after) << "\n" << context();
        if (st) {
            Listing expected = before;
            expected.insert(to, expected.take(from));
            ASSERT_EQ(after, expected) << context();
        } else {
            ASSERT_EQ(st.description, QStringLiteral("File already exists")) << context();
            ASSERT_EQ(after, before) << context();
        }
    }
}

} // namespace

TEST(FsoCaseSteps, RandomRenamesBetweenSpellingsKeepEveryItem)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testfiles::ExfatMount card;
    std::vector<Place> places = {{"the temporary folder", tmp.path() + QStringLiteral("/steps"), false}};
    if (card.ok()) {
        places.push_back({"exFAT", card.path() + QStringLiteral("/steps"), true});
        places.push_back({"exFAT answering as the kernel's drivers", card.path() + QStringLiteral("/kernel"), true,
                          fsocase::Driver::Kernel});
    }
    for (const Place &place : places) {
        const fsocase::AnsweringAs answering(place.driver);
        for (const unsigned seed : Seeds) {
            SCOPED_TRACE(std::string(place.what) + ", seed " + std::to_string(seed));
            takeSteps(place, seed);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    if (!card.ok())
        GTEST_SKIP() << "checked on the temporary folder only; no exFAT file system for the test: " << card.why();
}
