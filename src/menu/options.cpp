/*
 * Turns the command line into an exit status and the texts to print, or into nothing when the
 * session is to start. answer_program_options gathers what is particular to this installation and
 * passes it to answer_options, which picks the answer from its parameters alone and writes nothing
 * itself. The finished answer then goes to the standard streams in a single call.
 */
#include "menu/options.h"

#include <algorithm>
#include <array>

#include "console/session_end.h"
#include "lessons/lesson_documents.h"
#include "menu/version.h"

namespace zelvane {
namespace {

// The usage keeps the wording of the launcher that answered these options before the program.
// clang-format off
constexpr std::string_view usage_start =
    "Usage: zelvane [--help | --version]\n"
    "\n"
    "Zelvane is a text-only tutorial for your first steps in Python. Choose one of\n"
    "its seven topics from the menu: each opens its lesson document in your\n"
    "desktop's viewer, then leads you through a short typing exercise.\n"
    "\n";
// clang-format on

std::string usage(const ProgramFacts& facts) {
    std::string text(usage_start);
    text.append("To leave, end the input: press ")
        .append(facts.help.end_of_input_keys)
        .append(", or Ctrl-C at any time.\n");
    const platform::DocumentsFolder& documents = facts.documents;
    if (documents.holds_documents) {
        text.append("\nThe lesson documents are in\n  ").append(documents.path).append("\n");
    } else {
        text.append("\nThe lesson documents are looked for in\n  ").append(documents.path);
        text.append(documents.named_by_launcher
                        ? "\nbut are missing: reinstall Zelvane.\n"
                        : "\nbut are not there: start zelvane in the folder that holds them.\n");
    }
    text.append(facts.help.more_help).append("\n");
    return text;
}

// Status 2 sets a refusal apart from the 0 of an answered option; its text goes to standard error,
// leaving standard output empty.
OptionsAnswer refusal(std::string_view reason) {
    std::string text = "zelvane: ";
    text.append(reason).append("\nTry 'zelvane --help' for more information.\n");
    return {2, "", text};
}

}  // namespace

std::optional<OptionsAnswer> answer_options(const std::vector<std::string>& arguments,
                                            const ProgramFacts& facts) {
    if (arguments.empty()) return std::nullopt;
    // The count is checked before any option is read, so `--help --version` is refused too.
    if (arguments.size() > 1) return refusal("too many arguments");
    const std::string& argument = arguments.front();
    const std::string_view system_help = facts.help.system_help_option;
    // Without the emptiness check, an empty argument ("") would match a system that has no help
    // option of its own and print the usage.
    if (argument == "--help" || (!system_help.empty() && argument == system_help))
        return OptionsAnswer{0, usage(facts), ""};
    if (argument == "--version") return OptionsAnswer{0, "zelvane " + std::string(facts.version) + "\n", ""};
    return refusal("unrecognized argument '" + argument + "'");
}

std::optional<int> answer_program_options(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::arguments(argc, argv);
    // Leaving here spares an ordinary start the search for the documents folder, and it guarantees
    // that the answer dereferenced below holds a value: answer_options returns nothing only for an
    // empty list.
    if (arguments.empty()) return std::nullopt;
    std::array<std::string_view, lesson_documents.size()> documents;
    // Not std::ranges: the web build's C++ library lacks its algorithms.
    std::transform(lesson_documents.begin(), lesson_documents.end(), documents.begin(),
                   [](const LessonDocument& row) { return row.document; });
    const ProgramFacts facts{version, platform::documents_folder(documents), platform::help_facts};
    const std::optional<OptionsAnswer> answer = answer_options(arguments, facts);
    return answer_on_standard_streams(answer->status, answer->output, answer->error);
}

}  // namespace zelvane
