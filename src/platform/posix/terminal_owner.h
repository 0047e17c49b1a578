#pragma once
// The one owner of the terminal on POSIX systems: the settings found at start, the mode each part
// of the program needs (the line editor's, a quiet pause's, a pager's), and the handlers of every
// signal that ends, stops, continues or resizes the program while a person is at the terminal.
// Nothing else changes the terminal's settings or installs a handler for these signals.

#include <sys/types.h>

namespace zelvane::platform::terminal_owner {

// Takes charge where standard input is a terminal: records its settings and installs the handlers.
// A signal that the caller left ignored stays ignored. Once; later calls do nothing.
void start_owning();

// Whether the program is in the terminal's foreground, where it may change the settings; false
// after Ctrl-Z and `bg`, where touching them would stop it again.
bool in_foreground() noexcept;

// What the program does with the terminal while a ModeScope lives.
enum class TerminalMode : int {
    // The settings found at start, while no other mode is in use.
    as_found,
    // libedit puts the terminal in its own raw mode while it reads a line; after a stop the
    // settings it had are put back, and the editor told so that it sets itself up again.
    editing,
    // Keys typed are not shown.
    quiet,
    // Another program drives the terminal; see hand_over_to and wait_for_pager.
    pager,
};

// The terminal used in `mode` while it lives, and as found once it ends (the settings first,
// so that a signal between the two finds them back already).
class ModeScope {
   public:
    explicit ModeScope(TerminalMode mode);
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
    ~ModeScope();
};

// What woke the wait for a key other than a key.
struct Interruption {
    bool continued = false;  // the mode is back, what was shown may be gone
    bool resized = false;
    bool stopped = false;  // the program stopped itself: the shell has written since
};

// Waits until a key can be read from standard input (true) or the program has been continued or
// resized meanwhile (false, with consume_interruption saying which). Input that has failed counts as a
// key: the read that follows meets the fault.
bool wait_for_key();
Interruption consume_interruption() noexcept;

// How often a wait that no signal may end looks again whether the program has the terminal.
inline constexpr int look_again_ms = 150;

// Sets the mode's settings where the program was continued in the background and has been given
// the terminal since: bash's `fg` after `bg` sends no SIGCONT that would set them.
void set_mode_owed() noexcept;

// Waits while the program is in the background, where nothing may be drawn. A terminal that has
// hung up ends the program as SIGHUP does; within TerminalMode::pager an ending signal returns.
void wait_until_in_foreground();

// Within TerminalMode::pager: makes `group`, the pager's own process group, the terminal's foreground
// group. Signals that end the program reach that group, and are kept to end the program by once
// the pager has gone; Ctrl-Z stops the pager, and wait_for_pager then stops the program with it.
void hand_over_to(pid_t group);

// How the pager ended.
struct PagerEnd {
    int status = -1;        // its wait status; -1 where it could not be waited for
    int ending_signal = 0;  // a signal that is to end the program, now that the pager has gone
};

// Waits for `pager`, the leader of the group handed over to, to end, stopping the program while
// it is stopped as a shell would (and continuing it with the program), then takes the terminal
// back with the settings as found. `ready_to_write`, where not negative, is a descriptor that the
// wait returns early for once it can be written to, with no end in the result (status -1 and
// `running` true).
struct PagerWait {
    bool running = false;
    PagerEnd end;
};
PagerWait wait_for_pager(pid_t pager, int ready_to_write = -1);

// Takes the terminal back from the pager's group and puts the settings found back.
void reclaim_from_pager();

// Ends the program by `signal_number`, as it would have ended had nothing held the signal.
[[noreturn]] void end_by(int signal_number);

}  // namespace zelvane::platform::terminal_owner
