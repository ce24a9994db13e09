/*
 * Puts the limits declared in ProcessLimits.h in place: each constructor saves what it changes and
 * each destructor puts that back, so a limit holds only while its object lives.
 */
#include "ProcessLimits.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace testfiles {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

AddressSpaceLimit::AddressSpaceLimit(rlim_t moreBytes)
{
    ::getrlimit(RLIMIT_AS, &m_saved);
    // The pages mapped now: the first number of /proc/self/statm.
    unsigned long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // When statm cannot be read, pages stays 0 and the limit is `moreBytes` alone.
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    rlimit limited = m_saved;
    // E.g. 5000 pages of 4096 bytes plus 1048576 gives 21528576 bytes.
    limited.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + moreBytes;
    // A soft limit above the hard one would be refused by setrlimit.
    if (m_saved.rlim_max != RLIM_INFINITY && limited.rlim_cur > m_saved.rlim_max)
        limited.rlim_cur = m_saved.rlim_max;
    ::setrlimit(RLIMIT_AS, &limited);
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    ::setrlimit(RLIMIT_AS, &m_saved);
}

} // namespace testfiles
