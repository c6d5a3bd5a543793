#pragma once

// The console side of gleanix: its lines on standard output and the final key wait.

#include <string_view>

namespace gleanix {

// Prints the text and a line feed.
void PrintLine(std::string_view text);

// Waits for one key press, unechoed, when standard input is a terminal; ends
// at once at end of input or when there is no terminal to press a key on.
void WaitForKey();

} // namespace gleanix
