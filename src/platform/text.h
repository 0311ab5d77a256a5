#pragma once
// Text that came from outside (a file name, a localization entry, a command-line argument) made safe
// to write where only proper text belongs.
#include <string>
#include <string_view>

namespace engine::text {

// `s` with every byte that is not part of a well-formed UTF-8 sequence written as the four
// characters \xNN (hex), so it can go into JSON, which only carries valid UTF-8.
std::string escapeInvalidUtf8(std::string_view s);

// As escapeInvalidUtf8, and control characters (including tab, newline and escape) written as \xNN
// too: for one-line messages to a terminal, which raw control bytes could garble or command.
std::string printable(std::string_view s);

}  // namespace engine::text
