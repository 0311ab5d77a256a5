/*
 * Asks fontconfig for a font by family and language, and checks the answer before taking its file,
 * falling back to a generic family and then to a given path. Each public call loads its own
 * configuration, lends it to the internal findFont and destroys it on return; only copied strings
 * leave.
 */
#include "platform/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace engine::sdl {

namespace {
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Only the families: fontconfig would otherwise answer any name with some font.
std::string familyOf(const std::string& name) {
  // "DejaVu Sans:bold" becomes "DejaVu Sans", which can be compared with the family of a match.
  const auto colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(0, colon);
}

struct Match {
  std::string file;
  std::string family;
  bool coversLanguage = false;
};

Match match(FcConfig* config, const std::string& name, const std::string& language) {
  Match m;
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (!pattern) return m;
  if (!language.empty()) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs);
    // The pattern holds its own copy of the set, so this one must be freed here.
    FcLangSetDestroy(langs);
  }
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(config, pattern.get(), &result));
  if (!found || result != FcResultMatch) return m;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  // The string belongs to the found pattern, so it is copied before that pattern is destroyed.
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) == FcResultMatch && file)
    m.file = reinterpret_cast<const char*>(file);
  if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) == FcResultMatch && family)
    m.family = reinterpret_cast<const char*>(family);
  FcLangSet* langs = nullptr;
  // An empty language counts as covered. Otherwise a font for the same language in another
  // territory is accepted too; only a different language fails.
  m.coversLanguage =
      language.empty() ||
      (FcPatternGetLangSet(found.get(), FC_LANG, 0, &langs) == FcResultMatch && langs &&
       FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangDifferentLang);
  return m;
}

bool usable(const std::string& file) {
  // With an error code, a path that cannot be examined gives false instead of throwing.
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::string findFont(FcConfig* config, const std::string& family, const std::string& generic,
                     const std::string& language, const std::string& fallback) {
  std::string chosen;
  if (config) {
    const Match wanted = match(config, family, language);
    if (usable(wanted.file) && wanted.family == familyOf(family) && wanted.coversLanguage) {
      chosen = wanted.file;
    } else if (!generic.empty()) {
      // The family is not compared here, because a generic name such as "sans-serif" resolves to a
      // real family with another name.
      const Match best = match(config, generic, language);
      if (usable(best.file) && best.coversLanguage) chosen = best.file;
    }
  }
  // The fallback is returned as given, without checking that the file exists.
  return chosen.empty() ? fallback : chosen;
}

struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
}  // namespace

std::string findFont(const std::string& family, const std::string& generic, const std::string& language,
                     const std::string& fallback) {
  const Config config(FcInitLoadConfigAndFonts());
  return findFont(config.get(), family, generic, language, fallback);
}

FontChoice findFonts(const std::string& language) {
  // One loaded configuration serves all three lookups, so the fonts are scanned once per call.
  const Config config(FcInitLoadConfigAndFonts());
  FontChoice c;
  // Emoji have no language of their own.
  c.emoji = findFont(config.get(), "Noto Color Emoji", "emoji", "", CRITTER_EMOJI_FONT);
  c.text = findFont(config.get(), "DejaVu Sans", "sans-serif", language, CRITTER_TEXT_FONT);
  c.bold = findFont(config.get(), "DejaVu Sans:bold", "sans-serif:bold", language, CRITTER_TEXT_FONT_BOLD);
  return c;
}

}  // namespace engine::sdl
