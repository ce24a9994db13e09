// The .reg text of the registry file: what is read, what is refused, and what is written back.
#include "RegFileText.h"
#include "RegistryStore.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

using namespace drophandler;

namespace {

using namespace std::string_literals;

const std::string Key = "HKEY_CLASSES_ROOT\\Morvane.RenameDrop\\ShellEx\\Wyncourt";

// Reading a value by a name in another case finds it, so value names do not depend on case, and
// HKCR is read as HKEY_CLASSES_ROOT.
TEST(RegFileText, ReadsEveryKindOfValue)
{
    // The text has a UTF-8 byte order mark, mixed CRLF and LF line ends, spaces around one '=',
    // and a hex list continued by a trailing backslash on an indented line.
    const std::string text = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                             "\r\n"
                             "; a comment\r\n"
                             "[HKCR\\Morvane.RenameDrop\\ShellEx\\Wyncourt]\r\n"
                             "@=\"C:\\\\Program \\\"Files\\\"\\\\vexlo\"\r\n"
                             "\"Arguments\" = \"-a\"\n"
                             "\"OmitTarget\"=dword:0000002a\n"
                             "\"Blob\"=hex:01,ff,\\\n"
                             "    80\n"
                             "\"Typed\"=hex(7):41,00\n"
                             "\"Empty\"=hex:\n";
    RegistryStore store;
    ASSERT_TRUE(RegFileText::parse(text, store));

    struct Expected {
        const char *name;
        DWORD type;
        std::string data;
    };
    // Strings are kept with a terminating NUL, and a dword as four little-endian bytes:
    // dword:0000002a becomes 2a 00 00 00. hex(7) keeps type 7, and an empty hex: list gives
    // REG_BINARY with no bytes.
    const Expected values[] = {
        {"", REG_SZ, "C:\\Program \"Files\"\\vexlo\0"s},
        {"arguments", REG_SZ, "-a\0"s},
        {"OMITTARGET", REG_DWORD, "\x2a\0\0\0"s},
        {"Blob", REG_BINARY, "\x01\xff\x80"s},
        {"Typed", 7, "A\0"s},
        {"Empty", REG_BINARY, ""},
    };
    for (const Expected &v : values) {
        SCOPED_TRACE(v.name);
        const RegistryValue *value = store.findValue(Key, v.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, v.type);
        EXPECT_EQ(value->data, v.data);
    }
    // 0x2a is the byte for '*', and the three zero bytes after it are left out, so text() reads
    // the data only up to its first NUL.
    EXPECT_EQ(store.findValue(Key, "OmitTarget")->text(), "*");
    // A parent of a key read from the file exists without a line of its own, matched in any case.
    // A name that is only a prefix of a path part, as Morvane is of Morvane.RenameDrop, is not a
    // key.
    EXPECT_TRUE(store.keyExists("hkey_classes_root\\morvane.renamedrop"));
    EXPECT_FALSE(store.keyExists("HKEY_CLASSES_ROOT\\Morvane"));
}

TEST(RegFileText, RefusesMalformedText)
{
    // In order, the cases are a value before any key, a missing ']', an empty path part, an empty
    // key, an unterminated string, text after the string, an unquoted name, and no '='. Then come
    // a dword over eight digits, an empty dword, a non-hex digit, a three-digit byte, a non-hex
    // type, a continuation with no next line, and an unknown type prefix.
    const char *const cases[] = {
        "\"Value\"=\"before any key\"\n",
        "[HKEY_CLASSES_ROOT\\.rnp\n",
        "[HKEY_CLASSES_ROOT\\\\.rnp]\n",
        "[]\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=\"unterminated\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=\"text\" trailing\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\nName=\"unquoted name\"\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@\"no equals\"\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=dword:123456789\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=dword:\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=hex:1,2g\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=hex:100\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=hex(x):00\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=hex:00,\\\n",
        "[HKEY_CLASSES_ROOT\\.rnp]\n@=sz:text\n",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        // Each case gets a fresh store, so a key read in one case cannot let a later case pass.
        RegistryStore store;
        EXPECT_FALSE(RegFileText::parse(text, store));
    }
}

TEST(RegFileText, DeletionLinesRemoveKeysAndValues)
{
    RegistryStore store;
    // "X"=- removes the value x in any case. [-HKCR\a\b] removes B together with C below it. AB
    // shares only a prefix with A, so it stays.
    ASSERT_TRUE(RegFileText::parse("[HKEY_CLASSES_ROOT\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n"
                                   "[HKEY_CLASSES_ROOT\\A\\B]\n[HKEY_CLASSES_ROOT\\A\\B\\C]\n"
                                   "[HKEY_CLASSES_ROOT\\AB]\n"
                                   "[HKEY_CLASSES_ROOT\\A]\n\"X\"=-\n"
                                   "[-HKEY_CLASSES_ROOT\\a\\b]\n",
                                   store));
    EXPECT_EQ(store.findValue("HKEY_CLASSES_ROOT\\A", "x"), nullptr);
    EXPECT_NE(store.findValue("HKEY_CLASSES_ROOT\\A", "y"), nullptr);
    EXPECT_FALSE(store.keyExists("HKEY_CLASSES_ROOT\\A\\B"));
    EXPECT_FALSE(store.keyExists("HKEY_CLASSES_ROOT\\A\\B\\C"));
    EXPECT_TRUE(store.keyExists("HKEY_CLASSES_ROOT\\AB"));
}

TEST(RegFileText, WritesWhatItReadsBack)
{
    RegistryStore store;
    // format puts quoted strings in '@=' or '"name"=' form and escapes quotes and backslashes.
    store.setString(Key, "", "/opt/my \"odd\" \\ folder/vexlo");
    // setString appends the NUL. A string holding a newline cannot stand in a quoted line, so it
    // is written as hex(1) with its trailing 00.
    store.setString(Key, "Arguments", "line one\nline two");
    store.setValue(Key, "OmitTarget", REG_DWORD, "\x01\x02\x03\x04"s);
    store.setValue(Key, "Raw", REG_BINARY, "\x00\xff"s);
    // A REG_SZ without a terminating NUL is also written as hex(1), with no 00 added, so its exact
    // bytes come back.
    store.setValue(Key, "Unterminated", REG_SZ, "abc");
    // An unnamed type is written as hex(N) with N in hex: 0x2b gives hex(2b).
    store.setValue(Key, "Other", 0x2b, "z");
    // A key with no values is still written, as an empty block.
    store.createKey("HKEY_CLASSES_ROOT\\.rnp");

    const std::string text = RegFileText::format(store);
    // The header comes first, with no byte order mark and LF line ends. Keys follow in name order,
    // where '.' sorts before 'M', and each block ends with a blank line. The default value comes
    // first, then the other names in order. The bytes 01 02 03 04 print as dword:04030201.
    EXPECT_EQ(text, "Windows Registry Editor Version 5.00\n\n"
                    "[HKEY_CLASSES_ROOT\\.rnp]\n\n"
                    "[" + Key + "]\n"
                    "@=\"/opt/my \\\"odd\\\" \\\\ folder/vexlo\"\n"
                    "\"Arguments\"=hex(1):6c,69,6e,65,20,6f,6e,65,0a,6c,69,6e,65,20,74,77,6f,00\n"
                    "\"OmitTarget\"=dword:04030201\n"
                    "\"Other\"=hex(2b):7a\n"
                    "\"Raw\"=hex:00,ff\n"
                    "\"Unterminated\"=hex(1):61,62,63\n\n");

    RegistryStore reread;
    ASSERT_TRUE(RegFileText::parse(text, reread));
    // Formatting what was read back gives the same text, so the written form is a fixed point of
    // parse and format.
    EXPECT_EQ(RegFileText::format(reread), text);
    EXPECT_EQ(reread.findValue(Key, "Arguments")->text(), "line one\nline two");
}

// Comment lines come back where they stood: above their key or value line (which may move, keys
// being written in name order), the file's own at its top or end; and they read back the same.
TEST(RegFileText, KeepsTheCommentLines)
{
    const std::string header = "Windows Registry Editor Version 5.00\n\n";
    const struct {
        const char *what;
        std::string text;
        std::string written;
    } cases[] = {
        {"only comments", "; one\r\n\r\n;two\n", header + "; one\n;two\n\n"},
        {"before the header, and parted from the first key by a blank line",
         "; top\n" + header + "; mine\n\n[HKCR\\B]\n", header + "; top\n; mine\n\n[HKEY_CLASSES_ROOT\\B]\n\n"},
        {"right above the first key, which another key now comes before",
         header + "; about B\n[HKCR\\B]\n[HKCR\\A]\n",
         header + "[HKEY_CLASSES_ROOT\\A]\n\n; about B\n[HKEY_CLASSES_ROOT\\B]\n\n"},
        {"above values, indented, and at the end",
         header + "[HKCR\\A]\n  ; about x\n\"x\"=\"1\"\n; about the default\n@=\"0\"\n; the end\n",
         header + "[HKEY_CLASSES_ROOT\\A]\n; about the default\n@=\"0\"\n; about x\n\"x\"=\"1\"\n\n; the end\n"},
        {"above deletion lines: to the next line that stays",
         header + "[HKCR\\A]\n; about y\n\"y\"=-\n\"x\"=\"1\"\n[HKCR\\C]\n[HKCR\\D]\n; about the deletion\n"
                  "[-HKCR\\C]\n[HKCR\\B]\n",
         header + "[HKEY_CLASSES_ROOT\\A]\n; about y\n\"x\"=\"1\"\n\n; about the deletion\n[HKEY_CLASSES_ROOT\\B]\n\n"
                  "[HKEY_CLASSES_ROOT\\D]\n\n"},
        {"of a key listed twice", header + "; first\n[HKCR\\A]\n; second\n[HKCR\\A]\n",
         header + "; first\n; second\n[HKEY_CLASSES_ROOT\\A]\n\n"},
    };
    // Each case is read, written, read again and written again. The second writing must match the
    // first, so moved comments stay put once written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RegistryStore store;
        ASSERT_TRUE(RegFileText::parse(c.text, store));
        EXPECT_EQ(RegFileText::format(store), c.written);
        RegistryStore reread;
        ASSERT_TRUE(RegFileText::parse(c.written, reread));
        EXPECT_EQ(RegFileText::format(reread), c.written);
    }
}

// Texts of random lines (keys, values, deletions, comments, blank lines), from a fixed seed: what
// is written reads back to the same text, and without deletions no comment line is lost.
// MORVANE_REG_SEED=N tries another seed.
TEST(RegFileText, WrittenCommentsReadBackTheSame)
{
    // A seed that strtoul cannot read gives 0. Any other value only changes which texts are tried.
    const char *seedText = std::getenv("MORVANE_REG_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 58u;
    std::mt19937 random(seed);
    // pick(n) returns a number from 0 to n-1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        // Half the texts have no header, and each has up to 13 lines.
        std::string text = pick(2) ? "Windows Registry Editor Version 5.00\n" : "";
        bool deletes = false;
        std::multiset<std::string> comments;
        const int lines = pick(14);
        for (int i = 0; i < lines; ++i) {
            // Only four names are drawn, so keys and values often repeat, and deletions often hit
            // lines written earlier.
            const std::string n = std::to_string(pick(4));
            // Comments take two of the seven choices, so they come up twice as often as each other
            // kind of line.
            switch (pick(7)) {
            case 0: text += "\n"; break;
            case 1: case 2: {
                const std::string line = "; comment " + std::to_string(i);
                comments.insert(line);
                // Indents and CRLF ends are added only to the input. The unindented line is what
                // gets recorded, since written comments are expected to start with ';' and end in
                // LF.
                text += (pick(2) ? "  " : "") + line + (pick(2) ? "\r\n" : "\n");
                break;
            }
            case 3: text += "[HKCR\\K" + n + "]\n"; break;
            case 4: text += "[-HKCR\\K" + n + "]\n"; deletes = true; break;
            case 5: text += "\"v" + n + "\"=\"x\"\n"; break;
            default: text += "\"v" + n + "\"=-\n"; deletes = true; break;
            }
        }
        RegistryStore store;
        if (!RegFileText::parse(text, store))
            continue;
        ++parsed;
        const std::string written = RegFileText::format(store);
        RegistryStore reread;
        ASSERT_TRUE(RegFileText::parse(written, reread)) << "seed " << seed << ", round " << round << ":\n" << text;
        ASSERT_EQ(RegFileText::format(reread), written) << "seed " << seed << ", round " << round << ":\n" << text;
        // A deletion can remove the line a comment was tied to, so comment lines are counted only
        // in texts without deletions.
        if (!deletes) {
            std::multiset<std::string> kept;
            std::istringstream in(written);
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line.front() == ';')
                    kept.insert(line);
            ASSERT_EQ(kept, comments) << "seed " << seed << ", round " << round << ":\n" << text;
        }
    }
    EXPECT_GT(parsed, 500);
}

// deleteKey refuses a key that has a subkey and a key that does not exist, and it matches names in
// any case. Once both are deleted, keys() is empty, so no parent is left behind.
TEST(RegistryStore, DeletesOnlyKeysWithoutSubkeys)
{
    RegistryStore store;
    store.createKey("HKEY_CLASSES_ROOT\\A\\B");
    store.createKey("HKEY_CLASSES_ROOT\\A");
    EXPECT_FALSE(store.deleteKey("HKEY_CLASSES_ROOT\\A"));
    EXPECT_FALSE(store.deleteKey("HKEY_CLASSES_ROOT\\Missing"));
    EXPECT_TRUE(store.deleteKey("hkey_classes_root\\a\\b"));
    EXPECT_TRUE(store.deleteKey("HKEY_CLASSES_ROOT\\A"));
    EXPECT_TRUE(store.keys().empty());
    // A trailing backslash makes an empty last path part, and a leading one makes an empty first
    // part. Both are refused.
    EXPECT_FALSE(store.createKey("HKEY_CLASSES_ROOT\\A\\"));
    EXPECT_FALSE(store.setString("\\A", "", "x"));
}

} // namespace
