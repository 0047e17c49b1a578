// Finding a terminal's compiled description without a terminal library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/terminfo_posix.h"

namespace zelvane::platform::terminfo {
namespace {

namespace fs = std::filesystem;

// A null and an empty setting both add nothing. The second argument gains "/.terminfo", while the
// third is split at its colons and its empty items dropped, so "/a::/b:" adds just /a and /b.
TEST(TerminfoFolders, EnvironmentFirstInTheLibrariesOrderThenTheSystemsFolders) {
    const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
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
        // The process id keeps test programs running at the same time out of one another's folder,
        // and the removal clears what an earlier run with the same id left behind.
        root_ = fs::temp_directory_path() / ("zelvane-terminfo-" + std::to_string(getpid()));
        fs::remove_all(root_);
        // 'x' is 78 and 'E' is 45 in hexadecimal, so the two layouts hold entries for the same two
        // first letters.
        for (const char* entry : {"linux/x/xterm", "linux/E/Eterm", "mac/78/xterm-mac", "mac/45/Eterm-mac"}) {
            fs::create_directories((root_ / entry).parent_path());
            std::ofstream(root_ / entry) << "entry";
        }
        // A link to a regular file has to count as an entry, while a folder bearing the wanted
        // name must not.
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
    // The name "../x/xterm" looked up in linux/x would reach a real file through
    // linux/x/./../x/xterm, so it is missing only if names with a slash are refused. One existing
    // folder among the list is enough to turn no_folder into missing.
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
        // The last case has no folders, so the first one is read only after the empty check.
        SCOPED_TRACE(std::string(c.name) + " in " + (c.folders.empty() ? "no folder" : c.folders[0]));
        EXPECT_EQ(find_entry(c.folders, c.name), c.expected);
    }
}

}  // namespace
}  // namespace zelvane::platform::terminfo
