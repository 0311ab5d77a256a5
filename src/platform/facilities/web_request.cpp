#include "platform/facilities/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/facilities/facilities.h"
#include "platform/files.h"

namespace engine {

struct WebRequest::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  WebResponse response;
  Callback callback;
  std::thread worker;
};

namespace {
struct Completions {
  std::mutex mutex;
  std::condition_variable settled;
  std::deque<std::shared_ptr<WebRequest::Impl>> finished;
  int started = 0;
  int running = 0;  // started and not yet finished
};

// Never destroyed: a worker still running when the program ends must find it whole.
Completions& completions() {
  static Completions* c = new Completions;
  return *c;
}

// What a request may take from the network: a captive portal or a hostile endpoint answers with
// whatever it likes, and an answer is never needed whole beyond this.
constexpr std::size_t kBodyLimit = std::size_t{4} << 20;
constexpr long kConnectSeconds = 3;
constexpr long kTotalSeconds = 5;
constexpr long kMaxRedirects = 3;

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::vector<std::uint8_t>*>(user);
  // Anything but the whole count stops the transfer with a write error.
  if (body->size() + size * count > kBodyLimit) return 0;
  body->insert(body->end(), data, data + size * count);
  return size * count;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file: URL (an empty or "localhost" authority), with %XX decoded; nothing for any
// other form.
std::optional<std::string> localPath(const std::string& url) {
  std::string rest;
  if (url.rfind("file:///", 0) == 0) {
    rest = url.substr(7);
  } else if (url.rfind("file://localhost/", 0) == 0) {
    rest = url.substr(16);
  } else {
    return std::nullopt;
  }
  std::string path;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    if (rest[k] == '%' && k + 2 < rest.size() && hexDigit(rest[k + 1]) >= 0 && hexDigit(rest[k + 2]) >= 0) {
      path += static_cast<char>(hexDigit(rest[k + 1]) * 16 + hexDigit(rest[k + 2]));
      k += 2;
    } else if (rest[k] == '?' || rest[k] == '#') {
      break;
    } else {
      path += rest[k];
    }
  }
  return path;
}

void settleAtExit();

// The web library is opened the first time a request goes to the network, so that a program that
// never asks one (a headless battle, a run whose connectivity check reads a file) loads none of it.
// Its header gives the types and constants; the calls go through these.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
};

// Nothing when the library or one of its calls cannot be found; `why` then says what is missing.
const Curl* openCurl(std::string* why) {
  static const std::string* problem = nullptr;
  static const Curl* opened = []() -> const Curl* {
    // Never closed: a request may still be inside it when the program ends.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      problem = new std::string(std::string("cannot load the web library: ") + (e ? e : "unknown"));
      return nullptr;
    }
    auto* c = new Curl;
    bool whole = true;
    auto find = [&](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
      whole = whole && call;
    };
    find(c->globalInit, "curl_global_init");
    find(c->easyInit, "curl_easy_init");
    find(c->setopt, "curl_easy_setopt");
    find(c->perform, "curl_easy_perform");
    find(c->getinfo, "curl_easy_getinfo");
    find(c->strerror, "curl_easy_strerror");
    find(c->cleanup, "curl_easy_cleanup");
    if (!whole) {
      problem = new std::string("the web library lacks a call this game uses");
      return nullptr;
    }
    c->globalInit(CURL_GLOBAL_DEFAULT);
    // Registered after the library's own exit handlers, so it runs before them: no request is
    // left inside the library while it is torn down.
    std::atexit(settleAtExit);
    return c;
  }();
  if (!opened && why) *why = *problem;
  return opened;
}

WebResponse perform(const std::string& url, long timeoutSeconds) {
  WebResponse r;
  // A local file or folder is read here, as the web library would: a folder that is there answers
  // with an empty body, anything missing is an error.
  if (const auto path = localPath(url)) {
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
      r.ok = true;
      return r;
    }
    try {
      r.body = files::readBytes(*path);
      r.ok = true;
    } catch (const files::FileError& e) {
      r.error = e.what();
    }
    return r;
  }
  // The Android package form: read the entry from the unpacked package folder.
  if (url.rfind("jar:file://", 0) == 0) {
    std::string rest = url.substr(11);
    auto bang = rest.find("!/");
    std::string path = bang == std::string::npos ? rest : rest.substr(0, bang) + "/" + rest.substr(bang + 2);
    try {
      r.body = files::readBytes(path);
      r.ok = true;
    } catch (const files::FileError& e) {
      r.error = e.what();
    }
    return r;
  }
  const Curl* lib = openCurl(&r.error);
  if (!lib) return r;
  CURL* curl = lib->easyInit();
  if (!curl) {
    r.error = "cannot start a web request";
    return r;
  }
  lib->setopt(curl, CURLOPT_URL, url.c_str());
  lib->setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  lib->setopt(curl, CURLOPT_WRITEDATA, &r.body);
  lib->setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The web only, and never for long: an endpoint that accepts and never answers, or answers a byte a
  // second, ends as a failure within seconds, and a redirect cannot lead to another scheme.
  lib->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  lib->setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  lib->setopt(curl, CURLOPT_TIMEOUT,
              timeoutSeconds > 0 ? std::min(timeoutSeconds, kTotalSeconds) : kTotalSeconds);
  lib->setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kBodyLimit));
  CURLcode code = lib->perform(curl);
  if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
    r.body.clear();
    r.error = "the answer is larger than " + std::to_string(kBodyLimit) + " bytes";
  } else if (code != CURLE_OK) {
    r.body.clear();
    r.error = lib->strerror(code);
  } else {
    lib->getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    r.ok = r.status == 0 || (r.status >= 200 && r.status < 300);
    if (!r.ok) r.error = "HTTP status " + std::to_string(r.status);
  }
  lib->cleanup(curl);
  return r;
}
// A request that hangs (a server that never answers) does not hold the program up for long.
void settleAtExit() {
  std::unique_lock lock(completions().mutex);
  completions().settled.wait_for(lock, std::chrono::seconds(3), [] { return completions().running == 0; });
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::get(std::string url, Callback done, long timeoutSeconds) {
  registerFacilities();
  std::shared_ptr<WebRequest> request(new WebRequest(url));
  auto impl = std::make_shared<Impl>();
  impl->callback = std::move(done);
  request->impl_ = impl;
  {
    std::lock_guard lock(completions().mutex);
    ++completions().started;
    ++completions().running;
  }
  impl->worker = std::thread([impl, url = std::move(url), timeoutSeconds] {
    WebResponse response = perform(url, timeoutSeconds);
    {
      std::lock_guard lock(impl->mutex);
      impl->response = std::move(response);
    }
    // The completion is queued before wait() returns: a pump right after wait() runs it.
    {
      std::lock_guard lock(completions().mutex);
      completions().finished.push_back(impl);
      --completions().running;
      completions().settled.notify_all();
    }
    {
      std::lock_guard lock(impl->mutex);
      impl->done = true;
    }
    impl->cv.notify_all();
  });
  return request;
}

const WebResponse& WebRequest::wait() {
  std::unique_lock lock(impl_->mutex);
  impl_->cv.wait(lock, [this] { return impl_->done; });
  return impl_->response;
}

WebRequest::~WebRequest() {
  // The worker holds its own share of the state; let it finish on its own.
  if (impl_ && impl_->worker.joinable()) impl_->worker.detach();
}

int WebRequest::pumpCompletions() {
  {
    // Pumped once a frame and nearly always with nothing finished: no queue is made for nothing.
    std::lock_guard lock(completions().mutex);
    if (completions().finished.empty()) return 0;
  }
  std::deque<std::shared_ptr<Impl>> ready;
  {
    std::lock_guard lock(completions().mutex);
    ready.swap(completions().finished);
    completions().started -= static_cast<int>(ready.size());
  }
  for (auto& impl : ready) {
    if (impl->worker.joinable()) impl->worker.join();
    if (impl->callback) impl->callback(impl->response);
  }
  return static_cast<int>(ready.size());
}

void WebRequest::settleAll() {
  std::unique_lock lock(completions().mutex);
  completions().settled.wait(lock, [] { return completions().running == 0; });
}

std::string WebRequest::fileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

int WebRequest::pending() {
  std::lock_guard lock(completions().mutex);
  return completions().started;
}

}  // namespace engine
