// The helper of move_vs_mv.sh: makes a folder of small files, or moves a folder as the program's
// "Move Checked To" does (to another file system: a copy, then the removal of what was copied),
// as a process of its own so that its time and peak memory are measured whole.
//
//   move_helper make FOLDER COUNT [PER_FOLDER]   COUNT files of 100 bytes or so, PER_FOLDER (1000)
//                                                to a subfolder
//   move_helper move SOURCE TARGET               exit code 0 when the move reports success
#include "Fso.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int make(const char *folder, long count, long perFolder)
{
    if (::mkdir(folder, 0755) != 0) {
        std::perror(folder);
        return 1;
    }
    QByteArray sub;
    for (long i = 0; i < count; ++i) {
        if (i % perFolder == 0) {
            sub = QByteArray(folder) + "/d" + QByteArray::number(i / perFolder);
            if (::mkdir(sub.constData(), 0755) != 0) {
                std::perror(sub.constData());
                return 1;
            }
        }
        const QByteArray path = sub + "/file " + QByteArray::number(i) + ".txt";
        const QByteArray bytes = "file " + QByteArray::number(i) + ": " + QByteArray(80 + i % 40, 'x') + '\n';
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::close(fd) != 0) {
            std::perror(path.constData());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "make") == 0)
        return make(argv[2], std::atol(argv[3]), argc > 4 ? std::atol(argv[4]) : 1000);
    if (argc == 4 && std::strcmp(argv[1], "move") == 0) {
        const vb::Status st = fso::MoveFolder(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
        if (!st) {
            std::fprintf(stderr, "%s\n", st.description.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s make FOLDER COUNT [PER_FOLDER] | move SOURCE TARGET\n", argv[0]);
    return 2;
}
