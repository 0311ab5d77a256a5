/*
 * Reads picture and pose descriptions from JSON and answers which Look an id is drawn with.
 * parse() is strict and throws SpriteMapError at the first fault; load() catches that, logs it and
 * carries on with an empty map, then adds the pictures from table rows over whatever the file
 * gave. look() ends the chain: an id without a usable entry gets a coloured circle made from the
 * id itself, so the painter has something to draw for every id.
 */
#include "platform/sdl/sprite_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/pictures.h"

namespace engine::sdl {

namespace {
// -1 marks a character that is not a hex digit; parseColor tests for it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Absent fields keep the defaults of Look, and unknown fields are ignored, unlike in parsePose. A
// value of the wrong type makes the JSON library throw, which is turned into an error naming the
// entry.
Look parseEntry(const std::string& id, const nlohmann::json& e) {
  auto bad = [&](const std::string& why) {
    return SpriteMapError("sprite map entry \"" + id + "\": " + why);
  };
  if (!e.is_object()) throw bad("expected an object");
  Look look;
  try {
    if (e.contains("color")) look.color = parseColor(e.at("color").get<std::string>());
    if (e.contains("letter")) look.letter = e.at("letter").get<std::string>();
    if (e.contains("mirror")) look.mirror = e.at("mirror").get<bool>();
    if (e.contains("outline")) look.outline = e.at("outline").get<bool>();
    if (e.contains("texture")) {
      look.texture = e.at("texture").get<std::string>();
      static constexpr std::string_view kTextures[] = {"grass", "water", "sand", "wood",
                                                       "cloud", "night", "rain"};
      if (std::find(std::begin(kTextures), std::end(kTextures), look.texture) == std::end(kTextures))
        throw bad("unknown texture \"" + look.texture + "\"");
    }
    if (e.contains("badge")) look.badge = e.at("badge").get<std::string>();
    if (e.contains("enemy")) look.enemy = e.at("enemy").get<bool>();
    if (e.contains("motion")) {
      look.motion = e.at("motion").get<std::string>();
      if (look.motion != "bob") throw bad("unknown motion \"" + look.motion + "\" (bob)");
    }
    if (e.contains("puff")) look.puff = e.at("puff").get<bool>();
    if (e.contains("appear")) look.appear = e.at("appear").get<std::string>();
    if (e.contains("vanish")) look.vanish = e.at("vanish").get<std::string>();
    if (e.contains("sounds")) {
      if (!e.at("sounds").is_object()) throw bad("\"sounds\" is not an object");
      for (const auto& [param, clip] : e.at("sounds").items())
        look.poseSounds[param] = clip.get<std::string>();
      // Counted after reading: 32 pass, 33 do not.
      if (look.poseSounds.size() > 32) throw bad("more than 32 \"sounds\"");
    }
    const bool hasEmoji = e.contains("emoji"), hasShape = e.contains("shape");
    // Equal means both or neither, and both cases are refused.
    if (hasEmoji == hasShape) throw bad("needs exactly one of \"emoji\" and \"shape\"");
    if (hasEmoji) {
      look.kind = Look::Kind::Emoji;
      look.emoji = e.at("emoji").get<std::string>();
      if (look.emoji.empty()) throw bad("empty \"emoji\"");
    } else {
      const auto shape = e.at("shape").get<std::string>();
      if (shape == "box") {
        look.kind = Look::Kind::Box;
      } else if (shape == "circle") {
        look.kind = Look::Kind::Circle;
      } else {
        throw bad("unknown shape \"" + shape + "\" (box or circle)");
      }
      // Emoji entries may leave the colour out; a shape has nothing else to be filled with.
      if (!e.contains("color")) throw bad("a shape needs a \"color\"");
    }
  } catch (const nlohmann::json::exception& x) {
    throw bad(x.what());
  } catch (const SpriteMapError& x) {
    // A bad colour names itself; say which entry it was in.
    const std::string what = x.what();
    // Errors made by bad() already start with this prefix and go on unchanged. One from parseColor
    // does not, so it is wrapped once with the entry's id.
    if (what.rfind("sprite map entry", 0) == 0) throw;
    throw bad(what);
  }
  return look;
}
// Fields left out keep the defaults of PoseChange. An unknown field is an error here, so a
// misspelt name does not pass unnoticed.
PoseChange parsePose(const std::string& name, const nlohmann::json& e) {
  auto bad = [&](const std::string& why) {
    return SpriteMapError("sprite map pose \"" + name + "\": " + why);
  };
  if (!e.is_object()) throw bad("expected an object");
  PoseChange p;
  try {
    for (const auto& [key, value] : e.items()) {
      if (key == "scale")
        p.scale = value.get<float>();
      else if (key == "alpha")
        p.alpha = value.get<float>();
      else if (key == "dx")
        p.offset.x = value.get<float>();
      else if (key == "dy")
        p.offset.y = value.get<float>();
      else
        throw bad("unknown field \"" + key + "\" (scale, alpha, dx, dy)");
    }
  } catch (const nlohmann::json::exception& x) {
    throw bad(x.what());
  }
  return p;
}
}  // namespace

Color parseColor(std::string_view t) {
  // The two allowed lengths also guarantee that the loop below finds digits in complete pairs.
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#')
    throw SpriteMapError("bad colour \"" + std::string(t) + "\" (expected #rrggbb or #rrggbbaa)");
  // Alpha starts at 1 and stays there for the short form.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < t.size(); i += 2, ++k) {
    const int hi = hexDigit(t[i]), lo = hexDigit(t[i + 1]);
    if (hi < 0 || lo < 0)
      throw SpriteMapError("bad colour \"" + std::string(t) + "\" (expected #rrggbb or #rrggbbaa)");
    // "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
    parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

Color hashedColor(std::string_view id) {
  // FNV-1a: stable across runs and libraries, unlike std::hash.
  std::uint32_t h = 2166136261u;
  // Taken as unsigned char, so bytes from 0x80 up are not sign-extended and hash the same on every
  // platform.
  for (unsigned char c : id) {
    h ^= c;
    h *= 16777619u;
  }
  // A hue from the hash, at a saturation and brightness that a dark letter reads on.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.55f, v = 0.9f;
  // HSV to RGB: c is the span between the strongest and weakest channel, m the weakest. Here c =
  // 0.495 and m = 0.405, so channels run from 0.405 to 0.9. A hue of 1.5 gives x = 0.2475 and the
  // colour (0.6525, 0.9, 0.405).
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  // The hue is below 6 because the remainder is at most 359, so default stands for sector 5.
  switch (static_cast<int>(hue)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  return {r + m, g + m, b + m, 1};
}

// The same id gives the same colour and letter each time. An empty id, or one starting with a
// non-ASCII byte, sets no letter.
Look SpriteMap::fallback(std::string_view id) {
  Look look;
  look.kind = Look::Kind::Circle;
  look.color = hashedColor(id);
  look.fallback = true;
  if (!id.empty()) {
    const unsigned char first = static_cast<unsigned char>(id.front());
    // Only a plain ASCII first letter; a multi-byte one would be cut in half.
    if (first < 0x80) look.letter = std::string(1, static_cast<char>(std::toupper(first)));
  }
  return look;
}

SpriteMap SpriteMap::parse(std::string_view text) {
  nlohmann::json j;
  try {
    j = engine::parseJson(text);
  } catch (const std::exception& e) {
    throw SpriteMapError(std::string("sprite map is not valid JSON: ") + e.what());
  }
  if (!j.is_object() || !j.contains("pictures") || !j.at("pictures").is_object())
    throw SpriteMapError("sprite map has no \"pictures\" object");
  SpriteMap map;
  // One bad entry throws out of the loop, and the whole map is given up with it.
  for (const auto& [id, entry] : j.at("pictures").items()) map.looks_[id] = parseEntry(id, entry);
  if (j.contains("stillBelow")) {
    // A number written with a fraction, such as 2.0, is refused too.
    if (!j.at("stillBelow").is_number_integer())
      throw SpriteMapError("sprite map \"stillBelow\" is not a whole number");
    map.stillBelow_ = j.at("stillBelow").get<int>();
  }
  if (j.contains("poses")) {
    if (!j.at("poses").is_object()) throw SpriteMapError("sprite map \"poses\" is not an object");
    for (const auto& [name, entry] : j.at("poses").items()) map.poses_[name] = parsePose(name, entry);
  }
  return map;
}

void SpriteMap::add(const std::string& id, std::string_view entry) {
  nlohmann::json j;
  try {
    j = engine::parseJson(entry);
  } catch (const std::exception& e) {
    throw SpriteMapError("sprite map entry \"" + id + "\" is not valid JSON: " + e.what());
  }
  // The entry is parsed before the assignment, so a fault leaves an earlier entry with this id as
  // it was.
  looks_[id] = parseEntry(id, j);
}

SpriteMap SpriteMap::load(const std::string& path) {
  SpriteMap map;
  try {
    // If this throws, map has not been assigned and stays empty, and the table rows below are
    // still added.
    map = parse(files::readText(path));
  } catch (const std::exception& e) {
    log("Sprite map " + path + ": " + e.what() + "; drawing its pictures as fallbacks");
  }
  // Added after the file so that a row replaces a file entry with the same id. Each row is caught
  // by itself, so a bad one does not stop the rest.
  for (const GivenPicture& p : givenPictures()) {
    if (map.find(p.id))
      log("Sprite map " + path + ": \"" + p.id + "\" is also given by a table row, which stands");
    try {
      map.add(p.id, p.entry);
    } catch (const SpriteMapError& e) {
      log(std::string("Picture given by a table row: ") + e.what() + "; drawn as a fallback");
    }
  }
  return map;
}

std::string SpriteMap::defaultPath() { return app::packagePath() + "/sprites/sprite_map.json"; }

// Points into looks_, so the result must not outlive the map or be kept across changes to it. Null
// means that there is no such entry.
const Look* SpriteMap::find(std::string_view id) const {
  auto it = looks_.find(id);
  return it == looks_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteMap::ids() const {
  std::vector<std::string> out;
  out.reserve(looks_.size());
  for (const auto& [id, look] : looks_) out.push_back(id);
  return out;
}

// Returns a copy. When an emoji cannot be drawn, the fallback starts from a fresh Look, so the
// entry's other settings, such as its badge and sounds, are dropped with it.
Look SpriteMap::look(std::string_view id, bool emojiAvailable) const {
  const Look* l = find(id);
  if (!l || (l->kind == Look::Kind::Emoji && !emojiAvailable)) return fallback(id);
  return *l;
}

}  // namespace engine::sdl
