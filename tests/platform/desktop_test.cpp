// Which desktop opener a session gets from what it finds, or none where no desktop can show a
// document to the person at the terminal.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace zelvane::desktop {
namespace {

// Runs a table of sessions through choose_opener and checks the Opener that comes back, or that
// none does. linux_with, wsl_with and mac build the basic Facts, and with alters them where a row
// mixes two kinds of session. One loop then compares presence, program and windows_path, naming
// the row's situation when they differ.
struct Case {
    const char* situation;
    Facts facts;
    std::optional<Opener> expected;
};

// An empty xdg_open stands for an opener that was not found, as in the row for a Linux display
// without one.
Facts linux_with(bool display, std::string xdg_open) {
    Facts facts;
    facts.display = display;
    facts.xdg_open = std::move(xdg_open);
    return facts;
}

Facts wsl_with(std::string wslview, std::string explorer, std::string wslpath) {
    Facts facts;
    facts.wsl = true;
    facts.wslview = std::move(wslview);
    facts.explorer = std::move(explorer);
    facts.wslpath = std::move(wslpath);
    return facts;
}

Facts mac(bool remote) {
    Facts facts;
    facts.apple = true;
    facts.remote = remote;
    facts.open = "/usr/bin/open";
    return facts;
}

// The change must take its Facts by reference, since its return value is ignored and an altered
// copy would be lost.
template <class Change>
Facts with(Facts facts, Change change) {
    change(facts);
    return facts;
}

const std::string explorer = "/mnt/c/Windows/explorer.exe";

TEST(DesktopOpener, IsChosenFromWhatTheSessionFinds) {
    const Case cases[] = {
        {"Linux desktop", linux_with(true, "/usr/bin/xdg-open"), Opener{"/usr/bin/xdg-open", {}}},
        {"Linux with an opener but no display", linux_with(false, "/usr/bin/xdg-open"), std::nullopt},
        {"Linux display without an opener", linux_with(true, ""), std::nullopt},
        {"SSH with X forwarding",
         with(linux_with(true, "/usr/bin/xdg-open"), [](Facts& f) { f.remote = true; }),
         Opener{"/usr/bin/xdg-open", {}}},
        {"WSL with wslview", wsl_with("/usr/bin/wslview", explorer, "/usr/bin/wslpath"),
         Opener{"/usr/bin/wslview", {}}},
        {"WSL without wslview", wsl_with("", explorer, "/usr/bin/wslpath"),
         Opener{explorer, "/usr/bin/wslpath"}},
        {"WSLg: Windows' viewers before the Linux display",
         with(wsl_with("", explorer, "/usr/bin/wslpath"),
              [](Facts& f) {
                  // Both ways would work here, so this row fixes the order: explorer.exe is
                  // expected although xdg-open and a display are there.
                  f.display = true;
                  f.xdg_open = "/usr/bin/xdg-open";
              }),
         Opener{explorer, "/usr/bin/wslpath"}},
        {"WSL, explorer.exe without wslpath", wsl_with("", explorer, ""), std::nullopt},
        {"WSL without interop, but a Linux display",
         with(wsl_with("", "", ""),
              [](Facts& f) {
                  // The same two facts as above, but with the three Windows paths empty the choice
                  // falls to xdg-open.
                  f.display = true;
                  f.xdg_open = "/usr/bin/xdg-open";
              }),
         Opener{"/usr/bin/xdg-open", {}}},
        {"macOS at the Mac", mac(false), Opener{"/usr/bin/open", {}}},
        {"macOS over SSH", mac(true), std::nullopt},
        {"macOS over SSH with X forwarding",
         with(mac(true),
              [](Facts& f) {
                  // On Linux these two facts are enough for xdg-open; on a remote Mac they must
                  // change nothing.
                  f.display = true;
                  f.xdg_open = "/usr/local/bin/xdg-open";
              }),
         std::nullopt},
        {"macOS without open", with(mac(false), [](Facts& f) { f.open.clear(); }), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Opener> chosen = choose_opener(c.facts);
        // An assertion, not an expectation, because both optionals are dereferenced below; a
        // mismatch ends the test and leaves the later rows unchecked.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.situation;
        if (!chosen) continue;
        EXPECT_EQ(chosen->program, c.expected->program) << c.situation;
        EXPECT_EQ(chosen->windows_path, c.expected->windows_path) << c.situation;
    }
}

}  // namespace
}  // namespace zelvane::desktop
