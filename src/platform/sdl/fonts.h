#pragma once
// The fonts the game draws with, found through fontconfig. A family it cannot find, or one that
// lacks the letters of the language being played, gives way to fontconfig's best font for that
// language; without fontconfig's answer the file the build was told about is taken.
#include <string>

namespace engine::sdl {

struct FontChoice {
  std::string emoji;  // colour emoji
  std::string text;
  std::string bold;
};

// `language` is a localization folder name ("en", "fr").
FontChoice findFonts(const std::string& language);

// One font: fontconfig's file for `family` (a fontconfig name such as "DejaVu Sans:bold") when it
// has that family and it covers `language`, else its best match for `generic` and `language`, else
// `fallback`. Exposed for the tests.
std::string findFont(const std::string& family, const std::string& generic, const std::string& language,
                     const std::string& fallback);

}  // namespace engine::sdl
