// "Rename Now!" on a folder that does not tell case apart: a real exFAT file system, as memory
// cards have it.
#include "CardDriver.h"
#include "ExfatMount.h"
#include "Execute.h"
#include "RenameLog.h"
#include "RenameRunFixture.h"

#include <QDir>

using namespace engine;
using namespace renamerun;

namespace {

// The rename run on a card whose driver answers a rename without replacing as exfat-fuse does
// (EINVAL: it has none) or as the kernel's exfat and vfat drivers do (EEXIST).
class RenameRunOnACard : public RenameRun, public ::testing::WithParamInterface<carddriver::Driver> {};

} // namespace

// Camera files renamed to lower case on their card: every row takes its new name with its
// contents, the log records each as the one rename made, and nothing else is left in the folder.
// A row whose new name is another file's under another spelling fails with "File already exists"
// and that file stays as it was. So whichever way the card's driver refuses a name that is taken.
TEST_P(RenameRunOnACard, AnotherSpellingOfTheSameNameIsTakenAndAnotherFilesIsNot)
{
    testfiles::ExfatMount card;
    if (!card.ok())
        GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
    const carddriver::AnsweringAs answering(GetParam());
    const QString folder = card.path() + u'/';
    const struct {
        const char *original, *preview, *content;
        bool isFolder;
    } rows[] = {
        {"IMG_0001.JPG", "img_0001.jpg", "first", false},
        {"IMG_0002.JPG", "img_0002.jpg", "second", false},
        {"Photo.jpg", "photo.jpg", "third", false},
        {"DCIM", "dcim", "inside", true},
        {"Photo_B.jpg", "PHOTO.JPG", "fourth", false},
    };
    for (const auto &r : rows) {
        const QString name = QLatin1String(r.original);
        testfiles::writeFile(folder + name + (r.isFolder ? QStringLiteral("/100CANON/a.jpg") : QString()), r.content);
        PreviewRow row;
        row.Original = name;
        row.Preview = QLatin1String(r.preview);
        row.Path = folder;
        row.Type = r.isFolder ? FileFolder : TextFile;
        grid.addRow(row);
    }
    const RenameRunResult result = cmdExecute_Click(engine, grid);

    EXPECT_EQ(result.renamed, 4u);
    EXPECT_EQ(result.failed, 1u);
    EXPECT_EQ(logLines(), (QStringList{RenameLog::line(folder, "IMG_0001.JPG", "img_0001.jpg", "Rename Successful"),
                                       RenameLog::line(folder, "IMG_0002.JPG", "img_0002.jpg", "Rename Successful"),
                                       RenameLog::line(folder, "Photo.jpg", "photo.jpg", "Rename Successful"),
                                       RenameLog::line(folder, "DCIM", "dcim", "Rename Successful"),
                                       RenameLog::line(folder, "Photo_B.jpg", "PHOTO.JPG", "File already exists")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Photo_B.jpg", "dcim", "img_0001.jpg", "img_0002.jpg", "photo.jpg"}));
    EXPECT_EQ(testfiles::readFile(folder + "img_0001.jpg"), QByteArray("first"));
    EXPECT_EQ(testfiles::readFile(folder + "img_0002.jpg"), QByteArray("second"));
    EXPECT_EQ(testfiles::readFile(folder + "photo.jpg"), QByteArray("third"));
    EXPECT_EQ(testfiles::readFile(folder + "dcim/100CANON/a.jpg"), QByteArray("inside"));
    EXPECT_EQ(testfiles::readFile(folder + "Photo_B.jpg"), QByteArray("fourth"));
    EXPECT_EQ(originals(), (QStringList{"img_0001.jpg", "img_0002.jpg", "photo.jpg", "dcim", "Photo_B.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, RenameRunOnACard,
                         ::testing::Values(carddriver::Driver::Fuse, carddriver::Driver::Kernel),
                         [](const ::testing::TestParamInfo<carddriver::Driver> &info) {
                             return info.param == carddriver::Driver::Fuse ? std::string("ExfatFuse")
                                                                           : std::string("AsTheKernelDriversAnswer");
                         });
