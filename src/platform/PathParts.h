#pragma once
/**
 * A path's text taken apart: the "/" it may end in, its folder and its last name. Only the text
 * is looked at (no "." or ".." is taken and no link followed): what a part leads to is for the
 * kernel to say. For the program's paths (QString) and the system's bytes (QByteArray) alike.
 */
#include <QByteArray>
#include <QString>

#include <type_traits>

namespace pathparts {

/** A path's folder and last name. */
template <class Text>
struct Parts {
    Text folder;
    Text name;
};

/** `path` without the "/" it may end in ("/" itself stays "/"). */
template <class Text>
Text withoutTrailingSlashes(Text path)
{
    static_assert(std::is_same_v<Text, QString> || std::is_same_v<Text, QByteArray>);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

/** The folder that holds a path's last name, without a final "/", and that name, any "/" at the
 *  path's end set aside: "/a/b/" and "/a/b" give "/a" and "b", "/a" gives "/" and "a", a bare
 *  name "." and itself, "/" gives "/" and an empty name. */
template <class Text>
Parts<Text> split(const Text &path)
{
    const Text whole = withoutTrailingSlashes(path);
    const qsizetype slash = whole.lastIndexOf('/');
    if (slash < 0)
        return {Text("."), whole};
    return {slash == 0 ? Text("/") : whole.left(slash), whole.mid(slash + 1)};
}

/** `name` in the folder `folder` as split() gives them ("/" and "a" give "/a"). */
template <class Text>
Text joined(const Text &folder, const Text &name)
{
    return folder.endsWith('/') ? folder + name : folder + Text("/") + name;
}

} // namespace pathparts
