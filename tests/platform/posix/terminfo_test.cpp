// Finding a terminal's compiled description without a terminal library.
#include "platform/posix/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zelvane::platform::terminfo {
namespace {

namespace fs = std::filesystem;

TEST(TerminfoFolders, EnvironmentFirstInTheLibrariesOrderThenTheSystemsFolders) {
    // The BSDs' ports folder last, where their libraries look for it; on Linux there is none.
    const std::vector<std::string> system = {
        "/etc/terminfo",
        "/lib/terminfo",
        "/usr/share/terminfo",
#ifdef ZELVANE_TERMINFO_PORTS_FOLDER
        "/usr/local/share/terminfo",
#endif
    };
    const auto then_system = [&](std::vector<std::string> first) {
        first.insert(first.end(), system.begin(), system.end());
        return first;
    };
    EXPECT_EQ(folders(nullptr, nullptr, nullptr), system);
    EXPECT_EQ(folders("", "", ""), system);
    EXPECT_EQ(folders("/t", "/home/u", "/a::/b:"), then_system({"/t", "/home/u/.terminfo", "/a", "/b"}));
    EXPECT_EQ(folders(nullptr, "/home/u", ":/a"), then_system({"/home/u/.terminfo", "/a"}));
}

// Entries laid out in a scratch folder: linux/ files them by first letter, mac/ by its code in
// hexadecimal, a plain file and a missing path stand where folders are named.
class TerminfoLookup : public ::testing::Test {
   protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zelvane-terminfo-" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* entry : {"linux/x/xterm", "linux/E/Eterm", "mac/78/xterm-mac", "mac/45/Eterm-mac"}) {
            fs::create_directories((root_ / entry).parent_path());
            std::ofstream(root_ / entry) << "entry";
        }
        fs::create_symlink(root_ / "linux/x/xterm", root_ / "linux/x/xterm-linked");
        fs::create_directories(root_ / "linux/x/xterm-folder");
        std::ofstream(root_ / "not-a-folder") << "file";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::vector<std::string> in(std::initializer_list<const char*> names) const {
        std::vector<std::string> list;
        for (const char* name : names) list.push_back((root_ / name).string());
        return list;
    }

    fs::path root_;
};

TEST_F(TerminfoLookup, NameFoundInEitherLayoutOfAnyFolderThatExists) {
    struct Case {
        std::vector<std::string> folders;
        const char* name;
        Lookup expected;
    };
    const Case cases[] = {
        {in({"linux"}), "xterm", Lookup::found},
        {in({"linux"}), "Eterm", Lookup::found},
        {in({"mac"}), "xterm-mac", Lookup::found},
        {in({"mac"}), "Eterm-mac", Lookup::found},
        {in({"linux"}), "xterm-linked", Lookup::found},
        {in({"missing", "not-a-folder", "mac", "linux"}), "xterm", Lookup::found},
        // Each layout under its own folder only.
        {in({"linux"}), "xterm-mac", Lookup::missing},
        {in({"mac"}), "xterm", Lookup::missing},
        {in({"linux"}), "xterm-folder", Lookup::missing},
        {in({"linux", "mac"}), "vt100", Lookup::missing},
        {in({"linux"}), "", Lookup::missing},
        {in({"linux"}), "x/xterm", Lookup::missing},
        {in({"linux/x"}), "../x/xterm", Lookup::missing},
        // Where no folder exists, only the system's terminal library can tell.
        {in({"missing", "not-a-folder"}), "xterm", Lookup::no_folder},
        {{}, "xterm", Lookup::no_folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + (c.folders.empty() ? "no folder" : c.folders[0]));
        EXPECT_EQ(find_entry(c.folders, c.name), c.expected);
    }
}

// A compiled entry as the terminfo compiler lays it out: the header's six little-endian values,
// the names, the booleans, a pad byte where the numbers would start at an odd offset, the
// numbers (16 or 32 bits each), the string offsets and the string table.
struct Entry {
    int magic = 0432;
    std::string names = "zt|a made-up terminal";
    std::size_t booleans = 4;
    std::size_t numbers = 2;
    std::vector<int> offsets;
    std::string table;

    // Gives string `index` the text `value` (its offset -1 or -2 for absent or cancelled).
    Entry& with(std::size_t index, const std::string& value, int offset = 0) {
        if (offsets.size() <= index) offsets.resize(index + 1, -1);
        offsets[index] = offset ? offset : static_cast<int>(table.size());
        if (!offset) table += value + '\0';
        return *this;
    }

    std::string bytes() const {
        std::string out;
        const auto put = [&](int value) {
            out += static_cast<char>(value & 0xff);
            out += static_cast<char>((value >> 8) & 0xff);
        };
        for (const std::size_t value : {std::size_t{static_cast<std::size_t>(magic)}, names.size() + 1,
                                        booleans, numbers, offsets.size(), table.size()})
            put(static_cast<int>(value));
        out += names + '\0';
        out.append(booleans, '\1');
        if (out.size() % 2) out += '\0';
        const std::size_t number_size = magic == 01036 ? 4 : 2;
        for (std::size_t i = 0; i < numbers; ++i) out.append(number_size, '\x50');
        for (const int offset : offsets) put(offset);
        return out + table;
    }
};

const std::string leave_screen = "\x1b[?1049l";
const std::string leave_keypad = "\x1b[?1l\x1b>";

Entry screen_and_keypad(int magic) {
    Entry entry;
    entry.magic = magic;
    entry.with(exit_ca_mode, leave_screen).with(keypad_local, leave_keypad).with(100, "");
    return entry;
}

TEST(TerminfoStrings, ReadFromEitherLayoutAndNothingWhereTheEntryHasNoneOrCannotBeRead) {
    struct Case {
        const char* what;
        std::string entry;
        std::size_t index;
        std::string expected;
    };
    Entry numbers_after_pad = screen_and_keypad(0432);
    numbers_after_pad.booleans = 3;
    Entry absent_and_cancelled = screen_and_keypad(01036);
    absent_and_cancelled.with(exit_ca_mode, "", -1).with(keypad_local, "", -2);
    // Where the offsets would be read on, a zero offset: the first string.
    Entry few_strings;
    few_strings.with(exit_ca_mode, leave_screen).table.append(200, '\0');
    // Past the table the file holds more, as the extended capabilities follow it.
    Entry beyond_the_table = screen_and_keypad(0432);
    beyond_the_table.with(keypad_local, "", static_cast<int>(beyond_the_table.table.size()) + 1);
    Entry unended;
    unended.with(exit_ca_mode, leave_screen);
    unended.table.pop_back();
    // A count of numbers of -1 would have the offsets read from two bytes before their place.
    Entry no_numbers = screen_and_keypad(0432);
    no_numbers.numbers = 0;
    std::string negative_size = no_numbers.bytes();
    negative_size[6] = negative_size[7] = '\xff';
    const std::string legacy = screen_and_keypad(0432).bytes();
    const Case cases[] = {
        {"legacy", legacy, exit_ca_mode, leave_screen},
        {"legacy", legacy, keypad_local, leave_keypad},
        {"32-bit numbers", screen_and_keypad(01036).bytes(), exit_ca_mode, leave_screen},
        {"32-bit numbers", screen_and_keypad(01036).bytes(), keypad_local, leave_keypad},
        {"pad byte", numbers_after_pad.bytes(), keypad_local, leave_keypad},
        {"absent", absent_and_cancelled.bytes(), exit_ca_mode, ""},
        {"cancelled", absent_and_cancelled.bytes(), keypad_local, ""},
        {"fewer strings than the index", few_strings.bytes(), keypad_local, ""},
        {"offset beyond the table", beyond_the_table.bytes() + "\0more\0", keypad_local, ""},
        {"offset far beyond", legacy, 10000, ""},
        {"no end in the table", unended.bytes(), exit_ca_mode, ""},
        {"negative size", negative_size, exit_ca_mode + 1, ""},
        {"another magic", "\x01\x1a" + legacy.substr(2), exit_ca_mode, ""},
        {"longer table than the file", legacy.substr(0, legacy.size() - 1), exit_ca_mode, ""},
        {"empty", "", exit_ca_mode, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", string " + std::to_string(c.index));
        EXPECT_EQ(string_capability(c.entry, c.index), c.expected);
    }
    // Cut anywhere, an entry gives nothing rather than a read beyond what is there.
    for (std::size_t size = 0; size < legacy.size(); ++size) {
        const std::string cut = legacy.substr(0, size);
        EXPECT_EQ(string_capability(cut, keypad_local), "") << "cut at " << size;
    }
}

// Whether the terminal libraries take the entry of `term` in `folder` to describe it: tput's
// answer, nullopt where it cannot be run.
std::optional<bool> tput_describes(const fs::path& folder, const std::string& term) {
    if (std::system("tput -V > /dev/null 2>&1") != 0) return std::nullopt;
    const std::string command =
        "TERMINFO='" + folder.string() + "' tput -T '" + term + "' longname > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Entries however odd, filed in a scratch folder named by TERMINFO: each describes its terminal
// or not as ncurses decides, and tput, where it runs, says the same of every one.
TEST(TerminfoEntries, DescribeTheirTerminalAsTheTerminalLibrariesDecide) {
    const fs::path root =
        fs::temp_directory_path() / ("zelvane-terminfo-entries-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "t");
    const std::string legacy = screen_and_keypad(0432).bytes();
    Entry most_strings = screen_and_keypad(0432);
    most_strings.offsets.resize(2047, -1);
    Entry too_many_strings = most_strings;
    too_many_strings.offsets.push_back(-1);
    Entry extended_many_strings = too_many_strings;
    extended_many_strings.magic = 01036;
    struct Case {
        const char* name;
        std::string bytes;
        bool described;
        std::size_t padded_to = 0;
    };
    const Case cases[] = {
        {"t-legacy", legacy, true},
        {"t-extended", screen_and_keypad(01036).bytes(), true},
        {"t-empty", "", false},
        {"t-cut-short", legacy.substr(0, legacy.size() - 1), false},
        {"t-header-only", legacy.substr(0, 12), false},
        {"t-other-magic", "\x01\x1a" + legacy.substr(2), false},
        {"t-padded", legacy, true, 40000},
        {"t-padded-far", legacy, true, std::size_t{512} << 20},
        {"t-most-strings", most_strings.bytes(), true},
        {"t-too-many-strings", too_many_strings.bytes(), false},
        {"t-extended-many-strings", extended_many_strings.bytes(), true},
    };
    for (const Case& c : cases) {
        std::ofstream(root / "t" / c.name, std::ios::binary) << c.bytes;
        if (c.padded_to) fs::resize_file(root / "t" / c.name, c.padded_to);
    }
    // Found, but every read fails.
    fs::create_symlink("/proc/self/mem", root / "t" / "t-unreadable");
    setenv("TERMINFO", root.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entry_of(c.name).has_value(), c.described);
        if (const std::optional<bool> tput_says = tput_describes(root, c.name)) {
            EXPECT_EQ(*tput_says, c.described);
        }
    }
    EXPECT_EQ(entry_of("t-unreadable"), std::nullopt);
    if (const std::optional<bool> tput_says = tput_describes(root, "t-unreadable")) {
        EXPECT_FALSE(*tput_says);
    }
    unsetenv("TERMINFO");
    fs::remove_all(root);
}

// What `tput` says the terminal's `capability` is; nullopt where it cannot be run.
std::optional<std::string> tput(const std::string& term, const char* capability) {
    const std::string command = "tput -T '" + term + "' " + capability + " 2>/dev/null; echo x";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    if (pclose(out) != 0 || text.empty() || text.back() != '\n') return std::nullopt;
    return text.substr(0, text.size() - 2);
}

// The system's own entries, read as its terminal library reads them; vt100 has no alternate
// screen, linux neither that nor keypad mode.
TEST(TerminfoStrings, RealEntriesGiveWhatTputGives) {
    if (!tput("xterm", "rmkx")) GTEST_SKIP() << "tput cannot be run";
    int compared = 0;
    for (const char* term : {"xterm", "xterm-256color", "screen", "tmux-256color", "linux", "vt100"}) {
        if (find_entry(term) != Lookup::found) continue;
        SCOPED_TRACE(term);
        EXPECT_EQ(string_capability(entry_of(term).value_or(""), exit_ca_mode), tput(term, "rmcup"));
        EXPECT_EQ(string_capability(entry_of(term).value_or(""), keypad_local), tput(term, "rmkx"));
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "none of the terminals is described here";
    EXPECT_EQ(entry_of("no-such-terminal"), std::nullopt);
}

}  // namespace
}  // namespace zelvane::platform::terminfo
