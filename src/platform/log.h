#pragma once
// The debug log: plain lines, no levels. Everything goes through one sink so that tests and the
// headless runner can capture what the game says.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line to the current sink (stderr unless replaced).
void log(std::string_view line);

// Replaces the sink; returns the previous one so callers can restore it.
LogSink setLogSink(LogSink sink);

// Captures every line while alive, restoring the previous sink afterwards. Handy in tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace engine
