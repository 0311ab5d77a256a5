#include "platform/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/context.h"

namespace engine {
namespace {
struct LogState {
  LogSink sink = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
};

LogSink& sink() { return context().get<LogState>().sink; }
}  // namespace

// Battles log on every step ("Hitting"), so the sink is looked up once per line.
void log(std::string_view line) {
  if (const LogSink& s = sink()) s(line);
}

LogSink setLogSink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

LogCapture::LogCapture() {
  previous_ = setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
