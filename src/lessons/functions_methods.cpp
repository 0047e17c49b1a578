#include <string_view>

#include "lessons/frame.h"
#include "lessons/lessons.h"

namespace zelvane {
namespace {

// A step that accepts the lines in `accepted` and shows the one typed.
struct Step {
    std::string_view instruction;
    std::string_view accepted[2];
    std::string_view reaction;
};

constexpr Step steps[] = {
    {"", {"def multiplyFunction():"}, "please retry"},
    {" Now, using exactly 4 spaces, define a new variable a and equal it to 5\n\n",
     {"    a = 5", "    a=5"},
     "please retry\n"},
    {" Now, using exactly 4 spaces, define a new variable2 b and equal it to 10\n\n",
     {"    b = 10", "    b=10"},
     "please retry\n"},
    {" Now simply add to the third line of your function: exactly 4 spaces and \"multiply(a,b)\"\n\n",
     {"    multiply(a,b)"},
     "please retry\n"},
};

bool is_one_of(const Step& step, std::string_view line) {
    for (std::string_view accepted : step.accepted) {
        if (!accepted.empty() && line == accepted) return true;
    }
    return false;
}

}  // namespace

void functions_methods(Console& console) {
    opening_step(console, "functions.txt");
    console.say(
        "Time to put this into practice. In the upcomming interaction, you will run a function that has "
        "already "
        "been defined in your own function on two objects you create.\n ");
    console.say(" This is the predefined function:\n\n def multiply(a, b):\n      print(a * b)\n\n");
    console.say(
        " It is a basic multiplication function with two parameters. Parameters are placeholders - when you "
        "call "
        "this function, you must fill those placeholders with your own objects in order for it to run.\n");
    console.say(
        " Now, first things first, define a new function. call it \"multiplyFunction\" and make sure it is "
        "written "
        "correctly. Do not add any unecessary spaces or it will not work. This function does not take any "
        "parematers. \n Write the first line of the function that defines it:\n\n");
    for (const Step& step : steps) {
        if (!step.instruction.empty()) console.say(step.instruction);
        console.say(exercise_step(
            console, "", [&](std::string_view line) { return is_one_of(step, line); }, step.reaction));
    }
    console.say(
        "\n Finally, your function is ready to run. Go ahead and run it by typing \"multiplyFunction()\"\n");
    exercise_step(console, "", exactly("multiplyFunction()"), "please retry\n");
    console.say("\n");
    for (std::string_view line :
         {"def multiplyFunction():", "    a=5", "    b=10", "    multiply(a,b)", " Answer = 50"}) {
        console.say(line);
    }
    closing_prompt(console,
                   "\n\n\nYou have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
