#pragma once
// The program's start on each system: its arguments, where its lessons' documents are, what its
// usage tells, and the console readied before the tutorial's first word.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform {

// The program's arguments after its name, in UTF-8. Windows takes them from its UTF-16 command
// line: its `argv` holds them in the ANSI code page, which loses what that cannot spell.
std::vector<std::string> arguments(int argc, char** argv);

// Where `argv` already holds UTF-8, as on POSIX systems and in the web build: its words after the
// program's name, as they are.
inline std::vector<std::string> arguments_as_given(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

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

}  // namespace zelvane::platform
