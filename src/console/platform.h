#pragma once
// What differs between operating systems, as primitives: when to flush and what to do with a
// failure is the console's affair. Each system has its own implementation file.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/session_end.h"

namespace zelvane::platform {

// The program's arguments after its name, in UTF-8. Windows takes them from its UTF-16 command
// line: its `argv` holds them in the ANSI code page, which loses what that cannot spell.
std::vector<std::string> arguments(int argc, char** argv);

// Where the lesson documents are looked for, as the usage names it.
struct DocumentsFolder {
    std::string path;
    bool named_by_launcher;  // the installed command's choice, not the working folder
    bool holds_documents;    // every one of them is a file there
};
// The folder of `documents`: on Windows the program's, which they lie beside (not looked into);
// elsewhere the one that the installed command names, or else the working folder.
DocumentsFolder documents_folder(std::span<const std::string_view> documents);

// What the usage tells that differs between systems.
struct HelpFacts {
    std::string_view end_of_input_keys;   // how to end the input, and so leave
    std::string_view more_help;           // where more is told
    std::string_view system_help_option;  // how this system's programs are asked for help, if not --help
};
extern const HelpFacts help_facts;

// Readies the console for the tutorial, once, before its first word. On Windows the console
// window is named "Zelvane", and Ctrl-C ends the program with the status Windows gives it.
void prepare_console();

// Who is at the other end of standard input and output, decided once at start and asked by
// every service that may do more for a person than for a pipe. `none`: either stream is a pipe
// or a file, where every transcript stays byte for byte. `dumb`: a person at a terminal that
// can be neither cleared nor edited on (TERM unset, "dumb", or one the system has no description
// of). `capable`: a terminal the line editor, the wrapping writer and a pager can drive.
enum class Terminal { none, dumb, capable };
Terminal terminal();

// Waits for standard input and reads up to `capacity` bytes of UTF-8; 0 once input has ended.
// The one place where reading is retried: a read interrupted by a signal is made again, and one
// that would block on a descriptor left non-blocking waits until input comes. Any other failure
// throws SessionEnded with EndReason::input_failed and the system's error number; a caller that
// cannot let an exception through (a C library's callback) catches it and throws it again once
// the library has returned.
std::size_t read_input(char* buffer, std::size_t capacity);

// Writes all of `bytes` (UTF-8) to standard output, waiting where the descriptor would block.
// Throws SessionEnded with EndReason::output_failed and the system's error number once output
// can no longer be written.
void write_output(std::string_view bytes);

// The columns a line of output may fill at the terminal without its own line break then adding
// an empty line, taken anew at each call since the window may be resized; 0 when unknown.
std::size_t line_width();

// Reads lines at a capable terminal with editing keys and the session's history.
class LineEditor {
   public:
    virtual ~LineEditor() = default;
    // Shows `prompt`, a single line, and returns the line typed without its line end, or nothing
    // at end of input. A fault of standard input is passed on as the input services throw it.
    virtual std::optional<std::string> read_line(std::string_view prompt) = 0;
    // Forgets what it has read of the input and not handed over yet, as the typed-ahead input is
    // dropped at a pause.
    virtual void drop_typed_ahead() {}
};

// The line editor, or nothing where the console edits lines itself or no editor can serve.
std::unique_ptr<LineEditor> open_line_editor();

// Writes `text` to standard error as one message of the program's own, allocating nothing, so
// that it serves when memory has run out. Whether it could be written is not reported.
void write_error(std::string_view text) noexcept;

// The system's description of an error number of read_input or write_output, without allocating.
const char* error_text(int error) noexcept;

// How this system clears the console and puts the cursor at its top left: by `sequence`, written
// with the output, where the terminal understands one; otherwise by `run_command`, which runs the
// command interpreter's "cls" and waits for it, writing to the console itself.
struct ScreenClearing {
    std::string_view sequence;
    void (*run_command)();
};
extern const ScreenClearing screen_clearing;

// What showing a document asks of the console it is shown from.
class DocumentConsole {
   public:
    // Writes out what was said, before a viewer or a pager comes to the front over it.
    virtual void flush() = 0;
    // Writes `text` with the console's own texts, as they are written.
    virtual void write_text(std::string_view text) = 0;
    // The cursor stands at the start of a line that no text of the console's began.
    virtual void line_started_afresh() = 0;

   protected:
    ~DocumentConsole() = default;
};

// Shows `name`, a lesson document's file name or a web address, as this session shows documents
// (document_showing.h): an opener started on it is not waited for, and whether it could open the
// name is not reported; a document shown at the terminal is waited for.
void show_document(const std::string& name, DocumentConsole& console);

// Shows `text` at the terminal in the user's pager and waits until they leave it; false where no
// pager could be started (the caller then writes the text out). `less_options` are given to less
// only.
bool show_in_pager(std::string_view text, const std::vector<std::string>& less_options);

// Keys typed at a terminal meanwhile are not shown, and the terminal is left as it was found
// however the program ends during the sleep.
void sleep_seconds(int seconds);

// Drops what was typed at a terminal or console and not read yet. Input from a pipe or a file is
// left alone: there it is answers given ahead on purpose.
void discard_typed_ahead_input();

}  // namespace zelvane::platform
