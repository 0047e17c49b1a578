#pragma once
// What the Windows files share: the standard handles, whether each is a console, and text in the
// console's UTF-16. The console speaks UTF-16, so text is converted at its edge; redirected
// streams carry UTF-8 bytes as they are.
#include <windows.h>

#include <string>
#include <string_view>

namespace zelvane::platform::windows {

bool is_console(HANDLE handle);
HANDLE input_handle();
HANDLE output_handle();
// Whether a standard stream is a console does not change while the program runs.
bool input_is_console();
bool output_is_console();

std::u16string utf16_of(std::wstring_view units);
std::u16string_view utf16_view(std::wstring_view units);
// `text`, in UTF-8, as the console's wide characters.
std::wstring wide(std::string_view text);

}  // namespace zelvane::platform::windows
