#pragma once
// Another program that writes to a file through a shared writable mapping, as databases do, and
// keeps the mapping: a write to a page written before need not move the file's times. It runs as
// a child process, holds only the mapping (its descriptor is closed once mapped), and ends when
// told to or when the test goes.
#include <QByteArray>

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fsotest {

class MappedWriter {
public:
    MappedWriter() = default;
    MappedWriter(const MappedWriter &) = delete;
    MappedWriter &operator=(const MappedWriter &) = delete;
    ~MappedWriter() { stop(); }

    /** Starts the child: it maps the file `path` (opened for reading and writing) shared and
     *  writable, and writes each page of it once (its bytes as they are): from then on its writes
     *  meet pages already written, which need not move the file's times. Returns once that is
     *  done; false when the child could not. */
    bool start(const QByteArray &path)
    {
        int ready[2], orders[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(orders, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(orders[1]);
            ::alarm(120);  // never outlives a stuck test for long
            ::_exit(serve(path, orders[0], ready[1]));
        }
        ::close(ready[1]);
        ::close(orders[0]);
        m_orders = orders[1];
        m_ready = ready[0];
        if (m_pid < 0 || !acknowledged()) {
            stop();
            return false;
        }
        return true;
    }

    /** Has the child write `bytes` at `offset` (within the file's size) through its mapping;
     *  returns once they are written. */
    bool write(off_t offset, const QByteArray &bytes)
    {
        const Order order{offset, int(bytes.size())};
        return m_orders >= 0 && ::write(m_orders, &order, sizeof order) == sizeof order
               && ::write(m_orders, bytes.constData(), size_t(bytes.size())) == bytes.size() && acknowledged();
    }

    /** Drops the mapping: the child ends. */
    void stop()
    {
        for (int *fd : {&m_orders, &m_ready}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    struct Order {
        off_t offset;
        int size;
    };

    bool acknowledged()
    {
        char c = 0;
        return ::read(m_ready, &c, 1) == 1 && c == 'w';
    }

    // The child's part: returns its exit code.
    static int serve(const QByteArray &path, int orders, int ready)
    {
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0)
            return 1;
        char *map = static_cast<char *>(::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        if (map == MAP_FAILED)
            return 2;
        for (off_t at = 0; at < st.st_size; at += 4096)
            *static_cast<volatile char *>(map + at) = map[at];
        const char done = 'w';
        if (::write(ready, &done, 1) != 1)
            return 3;
        Order order;
        while (::read(orders, &order, sizeof order) == sizeof order) {
            if (order.offset + order.size > st.st_size)
                return 4;
            for (int got = 0; got < order.size;) {
                const ssize_t n = ::read(orders, map + order.offset + got, size_t(order.size - got));
                if (n <= 0)
                    return 5;
                got += int(n);
            }
            if (::write(ready, &done, 1) != 1)
                return 3;
        }
        return 0;
    }

    pid_t m_pid = -1;
    int m_orders = -1;
    int m_ready = -1;
};

} // namespace fsotest
