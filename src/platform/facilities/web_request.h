#pragma once
// An HTTP(S) or file GET on a worker thread. Completions are queued and handed to their callbacks
// only by pumpCompletions(), which the game loop calls on the game thread every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebResponse {
  bool ok = false;    // transport succeeded and, for HTTP, status was 2xx
  long status = 0;    // HTTP status, 0 for other schemes or transport failures
  std::string error;  // why it failed, empty on success
  std::vector<std::uint8_t> body;
};

class WebRequest {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  // Starts a GET. "jar:file://PATH!/ENTRY" (the Android package form) is read as the file
  // PATH/ENTRY of the unpacked package. Web requests are http or https only (redirects too, at
  // most 3), give up after 3 s without a connection and 5 s in all (or `timeoutSeconds`, when
  // shorter), and take at most 4 MB of answer; anything past those limits is a failed request.
  static std::shared_ptr<WebRequest> get(std::string url, Callback done = {}, long timeoutSeconds = 0);

  // Blocks the calling thread until the request has finished; returns its response. The callback
  // still only runs from pumpCompletions().
  const WebResponse& wait();
  const std::string& url() const { return url_; }

  // Runs the callbacks of every finished request; returns how many ran. Game thread only.
  static int pumpCompletions();
  // Number of requests started whose callbacks have not yet run.
  static int pending();
  // Blocks until every request started so far has finished (their callbacks still wait for the
  // pump). The headless runner calls it before each frame, so that whatever a frame asked of the
  // outside world has answered by the next one, however long it really took.
  static void settleAll();

  // The file: URL of a local path (characters that mean something in a URL are escaped).
  static std::string fileUrl(const std::string& path);

  ~WebRequest();
  struct Impl;

 private:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  std::string url_;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
