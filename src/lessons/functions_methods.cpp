#include <algorithm>
#include <span>
#include <string_view>

#include "lessons/frame.h"
#include "lessons/lesson_documents.h"

namespace zelvane {
namespace {

// One step of writing the function: its instruction, the lines it takes, what it answers to any
// other line, and whether it shows the line taken.
struct Step {
    std::string_view instruction;
    std::span<const std::string_view> accepted;
    std::string_view reaction;
    bool shows_line;
};

// clang-format off
constexpr std::string_view introduction =
    "Time to put this into practice. In the upcomming interaction, you will run a function that has already been defined in your own function on two objects you create.\n ";
constexpr std::string_view predefined_function[] = {" def multiply(a, b):", "      print(a * b)"};
constexpr std::string_view explanation =
    " It is a basic multiplication function with two parameters. Parameters are placeholders - when you call this function, you must fill those placeholders with your own objects in order for it to run.\n";

constexpr std::string_view first_line[] = {"def multiplyFunction():"};
constexpr std::string_view assign_a[] = {"    a = 5", "    a=5"};
constexpr std::string_view assign_b[] = {"    b = 10", "    b=10"};
constexpr std::string_view call_multiply[] = {"    multiply(a,b)"};
constexpr std::string_view run_function[] = {"multiplyFunction()"};

constexpr Step steps[] = {
    {" Now, first things first, define a new function. call it \"multiplyFunction\" and make sure it is written correctly. Do not add any unecessary spaces or it will not work. This function does not take any parematers. \n"
     " Write the first line of the function that defines it:\n\n",
     first_line, "please retry", true},
    {" Now, using exactly 4 spaces, define a new variable a and equal it to 5\n\n",
     assign_a, "please retry\n", true},
    {" Now, using exactly 4 spaces, define a new variable2 b and equal it to 10\n\n",
     assign_b, "please retry\n", true},
    {" Now simply add to the third line of your function: exactly 4 spaces and \"multiply(a,b)\"\n\n",
     call_multiply, "please retry\n", true},
    {"\n Finally, your function is ready to run. Go ahead and run it by typing \"multiplyFunction()\"\n",
     run_function, "please retry\n", false},
};

// The finished function as the lesson shows it, whatever spacing the user typed, and its answer.
constexpr std::string_view listing[] = {
    "def multiplyFunction():",
    "    a=5",
    "    b=10",
    "    multiply(a,b)",
};
// clang-format on

bool is_one_of(std::span<const std::string_view> accepted, std::string_view line) {
    // Not std::ranges: the web build's C++ library lacks its algorithms.
    return std::find(accepted.begin(), accepted.end(), line) != accepted.end();
}

}  // namespace

void functions_methods(Console& console) {
    opening_step(console, document_of(functions_methods));
    console.say(introduction);
    console.say(" This is the predefined function:\n");
    for (const std::string_view line : predefined_function) console.say_code_line(line);
    console.say("\n");
    console.say(explanation);
    for (const Step& step : steps) {
        console.say(step.instruction);
        // Lines are typed at an empty prompt, where the last text left the cursor.
        const std::string line = exercise_step(
            console, "", [&](std::string_view typed) { return is_one_of(step.accepted, typed); },
            step.reaction);
        if (step.shows_line) console.say_code_line(line);
    }
    console.say("\n");
    for (const std::string_view line : listing) console.say_code_line(line);
    console.say(" Answer = 50");
    closing_prompt(console,
                   "\n\n\nYou have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
