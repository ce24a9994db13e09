/*
 * Reads and writes the text of a registry export file against a RegistryStore. parse walks the
 * lines once. A bracketed key line creates that key, or deletes its tree when it starts with a
 * minus, and each value line after it sets or deletes one value of that current key; string, dword
 * and hex data become the stored type and bytes. Comment lines wait until the next key or value
 * line takes them, and format writes them back in the same places. Any line that does not fit
 * makes parse return false at once, leaving earlier changes in the store.
 */
#include "RegFileText.h"

#include "RegistryStore.h"

#include <array>
#include <vector>

namespace drophandler {

namespace {

// A second header that parse also skips when it is the first line that is neither blank nor a
// comment; format always writes Header.
constexpr std::string_view OldHeader = "REGEDIT4";
constexpr char HexDigits[] = "0123456789abcdef";

struct RootAlias {
    std::string_view shortName;
    std::string_view fullName;
};

// Short root names a key path may start with; withFullRoot swaps them for the long names, which
// are what the store gets.
constexpr std::array<RootAlias, 5> RootAliases{{
    {"HKCR", "HKEY_CLASSES_ROOT"},
    {"HKCU", "HKEY_CURRENT_USER"},
    {"HKLM", "HKEY_LOCAL_MACHINE"},
    {"HKU", "HKEY_USERS"},
    {"HKCC", "HKEY_CURRENT_CONFIG"},
}};

bool isBlank(char c)
{
    // Carriage return counts as blank, so lines ended by CR LF trim to the same text as lines
    // ended by LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** Removes @p prefix from the front of @p text, ignoring ASCII case; false when it is not there. */
bool consumePrefix(std::string_view &text, std::string_view prefix)
{
    // Only the text side is lowered, so the prefix must be given in lower case: "DWORD:" matches
    // "dword:".
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

/** Parses up to 8 hex digits; false for no digits, more than 8 or any other character. */
bool parseHexNumber(std::string_view digits, DWORD &value)
{
    // Eight hex digits fill 32 bits, so the value cannot overflow; leading zeros count toward the
    // eight, so "000000001" fails.
    if (digits.empty() || digits.size() > 8)
        return false;
    value = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        value = (value << 4) | static_cast<DWORD>(d);
    }
    return true;
}

/** Reads a quoted string at the front of @p rest (which starts with a quote) and moves past it. */
bool parseQuoted(std::string_view &rest, std::string &out)
{
    out.clear();
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '\\' || rest[i + 1] == '"')) {
            out += rest[++i];
            continue;
        }
        out += c;
    }
    return false;
}

bool parseHexBytes(std::string_view list, std::string &out)
{
    out.clear();
    list = trimmed(list);
    // An empty list, as in "hex:", is valid and gives no bytes.
    if (list.empty())
        return true;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        DWORD byte = 0;
        // Each item is one byte of one or two hex digits between commas, blanks allowed: " de, 7"
        // gives 0xde 0x07; an empty item, as from a trailing comma, fails.
        if (item.size() > 2 || !parseHexNumber(item, byte))
            return false;
        out += static_cast<char>(byte);
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}

std::string withFullRoot(std::string_view path)
{
    const std::size_t slash = path.find('\\');
    const std::string_view root = path.substr(0, slash);
    // The first path part is matched against each alias case-insensitively, equal when neither is
    // less: "hkcu\Software" becomes "HKEY_CURRENT_USER\Software"; any other root, long names
    // included, comes back unchanged.
    for (const RootAlias &alias : RootAliases) {
        const CaseInsensitiveLess less;
        if (less(root, alias.shortName) || less(alias.shortName, root))
            continue;
        std::string full(alias.fullName);
        if (slash != std::string_view::npos)
            full += path.substr(slash);
        return full;
    }
    return std::string(path);
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        // Always yields at least one line; text ending in a newline yields an empty last line,
        // which parse skips as blank.
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

/** Parses the data part of a value line; hex data may take further lines from @p lines. */
bool parseData(std::string_view data, const std::vector<std::string_view> &lines, std::size_t &index,
               DWORD &type, std::string &bytes)
{
    if (!data.empty() && data.front() == '"') {
        type = REG_SZ;
        if (!parseQuoted(data, bytes) || !trimmed(data).empty())
            return false;
        // The stored string keeps a terminating zero byte, which writableAsString looks for when
        // writing it back.
        bytes += '\0';
        return true;
    }
    if (consumePrefix(data, "dword:")) {
        DWORD value = 0;
        if (!parseHexNumber(trimmed(data), value))
            return false;
        type = REG_DWORD;
        bytes.clear();
        // Stored little-endian: "dword:12345678" gives the bytes 78 56 34 12.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return true;
    }
    if (!consumePrefix(data, "hex"))
        return false;
    type = REG_BINARY;
    if (consumePrefix(data, "(")) {
        const std::size_t close = data.find(')');
        // The type in parentheses is hex as well, so "hex(7):" gives type 7; plain "hex:" keeps
        // REG_BINARY.
        if (close == std::string_view::npos || !parseHexNumber(data.substr(0, close), type))
            return false;
        data.remove_prefix(close + 1);
    }
    if (!consumePrefix(data, ":"))
        return false;
    std::string list(data);
    // A trailing backslash continues the list on the next line. index is the caller's loop index,
    // so those lines are used up here and not read again: "hex:01,02,\" then "  03" gives
    // "01,02,03". A file ending mid-list fails.
    while (!list.empty() && list.back() == '\\') {
        list.pop_back();
        if (++index >= lines.size())
            return false;
        list += trimmed(lines[index]);
    }
    return parseHexBytes(list, bytes);
}

void appendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendHex(std::string &out, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0)
            out += ',';
        out += HexDigits[b >> 4];
        out += HexDigits[b & 0xF];
    }
}

bool writableAsString(const RegistryValue &value)
{
    const std::string &d = value.data;
    // Only a string whose one zero byte is its last and that holds no line break can be quoted
    // back on one line; any other falls to the hex(type) form.
    return value.type == REG_SZ && !d.empty() && d.find('\0') == d.size() - 1
           && d.find_first_of("\r\n") == std::string::npos;
}

void appendData(std::string &out, const RegistryValue &value)
{
    if (writableAsString(value)) {
        appendQuoted(out, value.text());
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
            out += "dword:";
        // Writes from the highest byte down, undoing the little-endian order parseData stores.
        for (int i = 3; i >= 0; --i) {
            const auto b = static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
            out += HexDigits[b >> 4];
            out += HexDigits[b & 0xF];
        }
    } else if (value.type == REG_BINARY) {
        out += "hex:";
        appendHex(out, value.data);
    } else {
            std::string type;
        // Lowercase hex of the type without leading zeros but at least one digit: type 0x20 gives
        // "hex(20):", type 0 gives "hex(0):".
        for (DWORD t = value.type; t != 0 || type.empty(); t >>= 4)
            type.insert(type.begin(), HexDigits[t & 0xF]);
        out += "hex(" + type + "):";
        appendHex(out, value.data);
    }
}

} // namespace

bool RegFileText::parse(std::string_view text, RegistryStore &store)
{
    // Skips a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::vector<std::string_view> lines = splitLines(text);
    std::string currentKey;
    bool firstLine = true;
    bool sawKey = false;
    // Comment lines wait for the key or value line they stand above. Above the first key, those
    // a blank line parts from it are the file's own.
    std::string comments;
    std::string fileComments;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = trimmed(lines[index]);
        if (line.empty()) {
            // Before the first key, a blank line moves the pending comments to the file's own, so
            // they become leading comments rather than the first key's.
            if (!sawKey) {
                fileComments += comments;
                comments.clear();
            }
            continue;
        }
        if (line.front() == ';') {
            comments += line;
            comments += '\n';
            continue;
        }
        // Only the first line that is neither blank nor a comment can be the header.
        if (firstLine) {
            firstLine = false;
            if (line == Header || line == OldHeader)
                continue;
        }
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                return false;
            std::string_view inner = line.substr(1, line.size() - 2);
            const bool remove = !inner.empty() && inner.front() == '-';
            if (remove)
                inner.remove_prefix(1);
            const std::string path = withFullRoot(inner);
            if (!RegistryStore::isValidPath(path))
                return false;
            // A deletion leaves no current key, so value lines after a [-...] line fail until the
            // next key line; comments above a deletion line stay pending for the next key or value
            // line.
            currentKey.clear();
            if (remove) {
                store.deleteTree(path);
            } else {
                store.createKey(path);
                currentKey = path;
                // The first key kept brings the file's own comments into the store as its leading
                // comments.
                if (!sawKey)
                    store.addLeadingComments(fileComments);
                store.addKeyComments(path, comments);
                comments.clear();
                sawKey = true;
            }
            continue;
        }
        if (currentKey.empty())
            return false;
        std::string name;
        if (line.front() == '@')
            line.remove_prefix(1);
        else if (line.front() != '"' || !parseQuoted(line, name))
            return false;
        // Blanks may stand around the equals sign, as in "name" = dword:1.
        line = trimmed(line);
        if (!consumePrefix(line, "="))
            return false;
        line = trimmed(line);
        // A dash as the data deletes the value instead; @=- deletes the default value, whose name
        // is empty.
        if (line == "-") {
            store.deleteValue(currentKey, name);
            continue;
        }
        DWORD type = REG_SZ;
        std::string bytes;
        if (!parseData(line, lines, index, type, bytes))
            return false;
        store.setValue(currentKey, name, type, std::move(bytes));
        store.addValueComments(currentKey, name, comments);
        comments.clear();
    }
    // Comments after the last key or value line end the file.
    if (!store.keys().empty()) {
        store.addTrailingComments(comments);
    } else {
        // No key stays (none was listed, or every one was deleted again): every comment is the
        // file's own, under the header.
        if (!sawKey)
            store.addLeadingComments(fileComments);
        store.addLeadingComments(comments);
    }
    return true;
}

std::string RegFileText::format(const RegistryStore &store)
{
    std::string out(Header);
    // The blank lines after the header and after the leading comments make parse read those
    // comments back as the file's own, not the first key's.
    out += "\n\n";
    if (!store.leadingComments().empty()) {
        out += store.leadingComments();
        out += '\n';
    }
    for (const auto &[path, key] : store.keys()) {
        out += key.comments;
        out += '[';
        out += key.path;
        out += "]\n";
        for (const auto &[name, value] : key.values) {
            // Stored comments already end each line with a newline, so they go straight above
            // their key or value line.
            out += value.comments;
            if (value.name.empty())
                out += '@';
            else
                appendQuoted(out, value.name);
            out += '=';
            appendData(out, value);
            out += '\n';
        }
        out += '\n';
    }
    // Trailing comments follow the last block's blank line, where parse takes them back as
    // trailing.
    out += store.trailingComments();
    return out;
}

} // namespace drophandler
