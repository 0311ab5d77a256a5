#pragma once
// A person's session as a file, one JSON object per line, in run-time order: what `critterlanes run
// --input` replays and what the window's `--record` writes.
//
//   {"seed":1234}                       the seed of the session (first line, optional)
//   {"rt":3.0,"press":"Mountain"}       a press on the pressable object of that name, at run time 3 s
//   {"rt":9.5,"key":"Escape"}           a key (SDL key names; "Cancel" is the other mouse button)
//   {"dt":0.0167}                       the real delta of the next frame (in order, where present)
//
// Run time ("rt") is seconds since the session started, advanced by every frame's real delta
// whatever the game's time scale.
#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/world.h"

namespace app {

struct SessionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SessionInput {
  enum class Kind { Press, Key };
  Kind kind = Kind::Press;
  double rt = 0;
  std::string name;  // the object pressed, or the key
  bool operator==(const SessionInput&) const = default;
};

struct Session {
  std::optional<std::uint64_t> seed;
  std::vector<double> deltas;
  std::vector<SessionInput> inputs;  // in run-time order
};

// Reads a session file. Throws SessionError naming the file, the line and what is wrong with it.
Session readSession(const std::string& path);
// The same from text already read (`source` names it in messages).
Session parseSession(const std::string& text, const std::string& source);

// Writes a session as it happens: the seed first, then each press and key at the run time of the
// frame that delivers it, then that frame's delta.
class SessionRecorder {
 public:
  // Throws SessionError when the file cannot be written.
  SessionRecorder(const std::string& path, std::uint64_t seed);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void press(const std::string& name);
  void key(const std::string& name);
  // The frame that took the inputs above has run for `realDelta` seconds.
  void frame(double realDelta);
  // Writes what is left; throws SessionError when the file could not be written whole.
  void finish();

  double rt() const { return rt_; }

 private:
  void line(const std::string& text);

  std::string path_;
  std::ofstream out_;
  double rt_ = 0;
  bool finished_ = false;
};

// Records what a person does in `world` while alive: the presses the world delivers (by the name of
// the object they reached) and the keys, through the loop's hooks.
class WindowRecording {
 public:
  WindowRecording(engine::World& world, SessionRecorder& recorder);
  ~WindowRecording();
  WindowRecording(const WindowRecording&) = delete;
  WindowRecording& operator=(const WindowRecording&) = delete;

  // For the loop: each input event before it is delivered, and each frame's delta after it ran.
  void onInput(bool isPress, const std::string& key);
  void onFrame(double realDelta);

 private:
  engine::World& world_;
  SessionRecorder& recorder_;
  engine::World::PressObserver previous_;
  bool pressing_ = false;
};

}  // namespace app
