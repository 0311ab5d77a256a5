// The web request against endpoints that misbehave: one that accepts and never answers, one that
// redirects to another scheme, one that answers far too much. Each must end as a failed request
// (which the loading scene shows as "No internet!"), never hang or fill the memory.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/facilities/web_request.h"

namespace {

// A server on a free port of this machine that answers every connection as told, on its own thread.
class Endpoint {
 public:
  enum class Manner { Silent, RedirectToFile, Flood, Fine };

  explicit Endpoint(Manner manner) : manner_(manner) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(listener_, 8);
    socklen_t size = sizeof at;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~Endpoint() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  void serve() {
    while (!stop_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      auto send = [&](const std::string& text) {
        (void)::send(client, text.data(), text.size(), MSG_NOSIGNAL);
      };
      switch (manner_) {
        case Manner::Silent:
          // Holds the connection open and says nothing until the test ends.
          while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          break;
        case Manner::RedirectToFile:
          send("HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");
          break;
        case Manner::Flood: {
          send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
          const std::string block(64 * 1024, 'x');
          for (int k = 0; k < 20 * 16 && !stop_; ++k) send(block);  // 20 MB, with no length said
          break;
        }
        case Manner::Fine: send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"); break;
      }
      ::close(client);
    }
  }

  Manner manner_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Case {
  const char* name;
  Endpoint::Manner manner;
  bool ok;
};

class MisbehavingEndpoint : public ::testing::TestWithParam<Case> {};

TEST_P(MisbehavingEndpoint, EndsAsAFailureWithoutTheBody) {
  Endpoint endpoint(GetParam().manner);
  auto request = engine::WebRequest::get(endpoint.url());
  const engine::WebResponse& r = request->wait();
  EXPECT_EQ(r.ok, GetParam().ok) << r.error;
  if (GetParam().ok) {
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "ok");
  } else {
    EXPECT_FALSE(r.error.empty());
    EXPECT_LE(r.body.size(), std::size_t{4} << 20);
  }
  engine::WebRequest::pumpCompletions();
}

INSTANTIATE_TEST_SUITE_P(Endpoints, MisbehavingEndpoint,
                         ::testing::Values(Case{"Fine", Endpoint::Manner::Fine, true},
                                           Case{"Silent", Endpoint::Manner::Silent, false},
                                           Case{"RedirectToFile", Endpoint::Manner::RedirectToFile, false},
                                           Case{"Flood", Endpoint::Manner::Flood, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WebRequest, OtherSchemesThanTheWebAreRefused) {
  for (const char* url : {"ftp://127.0.0.1/", "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
    auto request = engine::WebRequest::get(url);
    EXPECT_FALSE(request->wait().ok) << url;
  }
  engine::WebRequest::pumpCompletions();
}

}  // namespace
