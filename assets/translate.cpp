// Build-time tool: translate desktop|metainfo TEMPLATE LOCALIZATION_DIR OUT [NAME=VALUE...]
// Fills the launcher or the AppStream metainfo from the same localization tables as the game's own
// texts (LOCALIZATION_DIR/<language>/Desktop.json), so a language added there reaches all three.
//   - NAME=VALUE pairs replace @NAME@ anywhere (the version, the AppStream id, the homepage).
//   - desktop: a line `Key=@entry@` becomes `Key=<English>` followed by `Key[<language>]=<text>` for
//     every other language that has the entry with a different text.
//   - metainfo: a line `<tag ...>@entry@</tag>` becomes the English element followed by one element
//     with xml:lang="<language>" for every other language, as above; texts are escaped for XML.
// A template that names an entry English lacks is an error; the output is only replaced when whole.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Table = std::map<std::string, std::string>;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "translate: %s\n", why.c_str());
  std::exit(1);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Table readTable(const fs::path& path) {
  Table t;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(readFile(path));
  } catch (const nlohmann::json::exception& e) {
    die(path.string() + ": " + e.what());
  }
  if (!json.is_object()) die(path.string() + " is not an object");
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) die(path.string() + ": " + key + " is not a text");
    t[key] = value.get<std::string>();
  }
  return t;
}

std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A launcher value is one line.
std::string desktopEscaped(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) die("usage: translate desktop|metainfo TEMPLATE LOCALIZATION_DIR OUT [NAME=VALUE...]");
  const std::string kind = argv[1];
  if (kind != "desktop" && kind != "metainfo") die("the kind is desktop or metainfo, not " + kind);
  const fs::path out = argv[4];

  // English first, then the other languages in name order.
  std::map<std::string, Table> others;
  Table english;
  for (const auto& entry : fs::directory_iterator(argv[3])) {
    const fs::path table = entry.path() / "Desktop.json";
    if (!entry.is_directory() || !fs::exists(table)) continue;
    const std::string language = entry.path().filename().string();
    (language == "en" ? english : others[language]) = readTable(table);
  }
  if (english.empty()) die(std::string("no en/Desktop.json under ") + argv[3]);

  std::string text = readFile(argv[2]);
  for (int i = 5; i < argc; ++i) {
    const std::string pair = argv[i];
    const auto eq = pair.find('=');
    if (eq == std::string::npos) die("not NAME=VALUE: " + pair);
    const std::string name = "@" + pair.substr(0, eq) + "@", value = pair.substr(eq + 1);
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  }

  const std::regex desktopLine(R"(^([A-Za-z]+)=@([a-z0-9_]+)@$)");
  const std::regex metainfoLine(R"(^(\s*)<([a-z_]+)([^>]*)>@([a-z0-9_]+)@</([a-z_]+)>$)");
  std::istringstream lines(text);
  std::ostringstream result;
  std::string line;
  std::smatch m;
  auto englishOf = [&](const std::string& entry) -> const std::string& {
    const auto it = english.find(entry);
    if (it == english.end()) die("en/Desktop.json has no entry " + entry);
    return it->second;
  };
  while (std::getline(lines, line)) {
    if (kind == "desktop" && std::regex_match(line, m, desktopLine)) {
      const std::string key = m[1], entry = m[2];
      const std::string& base = englishOf(entry);
      result << key << '=' << desktopEscaped(base) << '\n';
      for (const auto& [language, table] : others)
        if (auto it = table.find(entry); it != table.end() && it->second != base)
          result << key << '[' << language << "]=" << desktopEscaped(it->second) << '\n';
    } else if (kind == "metainfo" && std::regex_match(line, m, metainfoLine) && m[2] == m[5]) {
      const std::string indent = m[1], tag = m[2], attributes = m[3], entry = m[4];
      const std::string& base = englishOf(entry);
      result << indent << '<' << tag << attributes << '>' << xmlEscaped(base) << "</" << tag << ">\n";
      for (const auto& [language, table] : others)
        if (auto it = table.find(entry); it != table.end() && it->second != base)
          result << indent << '<' << tag << attributes << " xml:lang=\"" << language << "\">"
                 << xmlEscaped(it->second) << "</" << tag << ">\n";
    } else {
      if (line.find('@') != std::string::npos && std::regex_search(line, std::regex("@[A-Za-z0-9_]+@")))
        die(std::string(argv[2]) + ": a placeholder left unfilled: " + line);
      result << line << '\n';
    }
  }

  const fs::path scratch = out.string() + ".part";
  {
    std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
    file << result.str();
    file.close();
    if (!file) die("cannot write " + scratch.string());
  }
  fs::rename(scratch, out);
  return 0;
}
