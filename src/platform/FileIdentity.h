#pragma once
/** Telling whether two looks at the file system saw the very same file. */
#include <sys/stat.h>

#include <cstddef>
#include <functional>

namespace fileidentity {

/** Whether `a` and `b` (results of stat, lstat or fstat) describe one and the same file: the
 *  same device and the same inode, whatever names led to it. */
inline bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/** A file as a key: its device and inode, whatever names lead to it. */
struct Key {
    dev_t dev;
    ino_t ino;
    bool operator==(const Key &) const = default;
};

inline Key keyOf(const struct stat &st) { return {st.st_dev, st.st_ino}; }

struct KeyHash {
    size_t operator()(const Key &key) const
    {
        return std::hash<unsigned long long>()((unsigned long long)key.ino * 0x9E3779B97F4A7C15ull ^ key.dev);
    }
};

} // namespace fileidentity
