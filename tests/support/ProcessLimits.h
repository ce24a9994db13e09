#pragma once
// Conditions CI does not meet by itself: a disk that fills up (a file-size limit), memory that
// runs out (an address-space limit). The user without root's permission override is in
// WithoutPermissionOverride.h.
#include <sys/resource.h>

namespace testfiles {

/** While alive, no file of this process grows beyond `bytes`: a write past it fails with EFBIG
 *  (SIGXFSZ is ignored meanwhile), as on a full disk. */
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

/** While alive, this process maps at most `moreBytes` beyond what it has mapped now: an
 *  allocation past that fails (std::bad_alloc), so work that runs away ends there instead of
 *  taking the machine's memory. Best run in a child process (see BoundedChild.h). */
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t moreBytes);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    rlimit m_saved{};
};

} // namespace testfiles
