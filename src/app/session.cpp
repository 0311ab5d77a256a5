/*
 * Turns session text into a checked Session, and writes such text while a person plays. Parsing
 * goes row by row, and the first bad row ends it with a SessionError that carries the source and
 * row number. On the writing side WindowRecording passes presses, keys and frame deltas to
 * SessionRecorder, which stamps inputs with its running sum of deltas. A frame's inputs must
 * therefore be recorded before its delta, and finish() called to hear of a failed write.
 */
#include "app/session.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/files.h"
#include "platform/json_text.h"

namespace app {

namespace {
using nlohmann::json;

[[noreturn]] void bad(const std::string& source, int line, const std::string& what) {
  throw SessionError(source + ":" + std::to_string(line) + ": " + what);
}

double seconds(const json& value, const std::string& source, int line, const char* key) {
  if (!value.is_number()) bad(source, line, std::string("\"") + key + "\" must be a number of seconds");
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < 0) bad(source, line, std::string("\"") + key + "\" must be 0 or more");
  return v;
}
}  // namespace

Session parseSession(const std::string& text, const std::string& source) {
  Session s;
  std::istringstream in(text);
  std::string row;
  int number = 0;
  double lastRt = 0;
  while (std::getline(in, row)) {
    ++number;
    // Blank rows are skipped but already counted, so messages give the row's true place in the
    // file.
    if (row.find_first_not_of(" \t\r") == std::string::npos) continue;
    json j;
    try {
      j = engine::parseJson(row);
    } catch (const json::exception&) {
      // json::exception derives from std::exception, so this handler has to come first.
      bad(source, number, "not a JSON object");
    } catch (const std::exception& e) {
      bad(source, number, std::string("not a JSON object: ") + e.what());
    }
    if (!j.is_object()) bad(source, number, "not a JSON object");
    if (j.contains("seed")) {
      if (!j["seed"].is_number_unsigned()) bad(source, number, "\"seed\" must be a whole number from 0 up");
      // Also refuses a second seed; only blank rows may come before it.
      if (s.seed || !s.inputs.empty() || !s.deltas.empty())
        bad(source, number, "the seed belongs on the first line");
      s.seed = j["seed"].get<std::uint64_t>();
      continue;
    }
    if (j.contains("dt")) {
      const double dt = seconds(j["dt"], source, number, "dt");
      if (dt > 60) bad(source, number, "\"dt\" of more than a minute is not a frame");
      s.deltas.push_back(dt);
      continue;
    }
    const bool press = j.contains("press"), key = j.contains("key");
    // Equal means both or neither: a row carries exactly one input.
    if (press == key)
      bad(source, number, "expected \"seed\", \"dt\", or \"rt\" with one of \"press\" and \"key\"");
    if (!j.contains("rt")) bad(source, number, "a press or a key needs its \"rt\"");
    SessionInput input;
    input.kind = press ? SessionInput::Kind::Press : SessionInput::Kind::Key;
    input.rt = seconds(j["rt"], source, number, "rt");
    const json& name = press ? j["press"] : j["key"];
    if (!name.is_string() || name.get<std::string>().empty())
      bad(source, number, std::string("\"") + (press ? "press" : "key") + "\" must name something");
    input.name = name.get<std::string>();
    // Equal times pass, so 3.0, 3.0 is fine and keeps file order, while 3.0, 2.9 is refused.
    if (input.rt < lastRt) bad(source, number, "\"rt\" goes back in time");
    lastRt = input.rt;
    s.inputs.push_back(std::move(input));
  }
  return s;
}

Session readSession(const std::string& path) {
  std::string text;
  try {
    text = engine::files::readText(path);
  } catch (const engine::files::FileError& e) {
    throw SessionError(e.what());
  }
  return parseSession(text, path);
}

// --- recording

SessionRecorder::SessionRecorder(const std::string& path, std::uint64_t seed)
    : path_(path), out_(path, std::ios::trunc) {
  if (!out_) throw SessionError("cannot write the session file " + path);
  line(json{{"seed", seed}}.dump());
}

SessionRecorder::~SessionRecorder() {
  if (finished_) return;
  try {
    finish();
  } catch (const SessionError&) {
    // Nothing more can be done from a destructor; finish() is the place to hear of it.
  }
}

void SessionRecorder::line(const std::string& text) { out_ << text << '\n'; }

void SessionRecorder::press(const std::string& name) {
  nlohmann::ordered_json j;
  j["rt"] = rt_;
  j["press"] = name;
  line(j.dump());
}

void SessionRecorder::key(const std::string& name) {
  nlohmann::ordered_json j;
  j["rt"] = rt_;
  j["key"] = name;
  line(j.dump());
}

void SessionRecorder::frame(double realDelta) {
  line(json{{"dt", realDelta}}.dump());
  // Added after the row is written: with deltas 0.02 and 0.03, inputs of the third frame get "rt"
  // 0.05.
  rt_ += realDelta;
}

void SessionRecorder::finish() {
  // Set before anything can throw, so the destructor does not try again after a failure.
  finished_ = true;
  out_.flush();
  out_.close();
  // Stream errors stick, so this also catches a row that failed earlier.
  if (!out_) throw SessionError("cannot write the session file " + path_);
}

WindowRecording::WindowRecording(engine::World& world, SessionRecorder& recorder)
    : world_(world), recorder_(recorder) {
  // The lambda holds `this`, hence the class is not copyable and its destructor puts the former
  // observer back.
  previous_ = world_.setPressObserver([this](engine::GameObject& o) {
    // Only a press of the pointer is written as a press; a key that clicks a button is the key.
    if (pressing_) recorder_.press(o.name());
  });
}

WindowRecording::~WindowRecording() { world_.setPressObserver(std::move(previous_)); }

void WindowRecording::onInput(bool isPress, const std::string& key) {
  // A key is written at once, but a press waits for the observer, so one that reaches no object
  // leaves no row.
  pressing_ = isPress;
  if (!key.empty()) recorder_.key(key);
}

void WindowRecording::onFrame(double realDelta) {
  // Closes the pointer press, so presses before the next input event are not recorded.
  pressing_ = false;
  recorder_.frame(realDelta);
}

}  // namespace app
