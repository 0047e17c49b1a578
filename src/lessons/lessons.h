#pragma once
// The seven lesson routines, in menu order. Each returns when the user is to see the menu again.

#include "console/console.h"

namespace zelvane {

void pythons(Console& console);
void printstatements(Console& console);
void objects_operators(Console& console);
void modules(Console& console);
void functions_methods(Console& console);
void lists_dictionaries(Console& console);
void whileloop_ifelse(Console& console);

}  // namespace zelvane
