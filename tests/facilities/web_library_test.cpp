// The web library is opened when the first request goes to the network: such a request reaches it
// and comes back with the library's own answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/facilities/web_request.h"

namespace {

// A local port that refuses every connection: bound by the system's choice and held, never listened
// on, so that no other test can take it meanwhile.
struct ClosedPort {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  ClosedPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (socket >= 0 && bind(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port = ntohs(a.sin_port);
  }
  ~ClosedPort() {
    if (socket >= 0) close(socket);
  }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
};

TEST(WebLibrary, ARequestToTheNetworkGetsTheLibrarysAnswer) {
  const ClosedPort closed;
  const int port = closed.port;
  ASSERT_GT(port, 0);
  auto request = engine::WebRequest::get("http://127.0.0.1:" + std::to_string(port) + "/", {}, 5);
  const engine::WebResponse& r = request->wait();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.error.empty());
  EXPECT_EQ(r.error.find("cannot load the web library"), std::string::npos) << r.error;
  // wait() returns only once the completion is queued: a pump right after it runs it.
  EXPECT_EQ(engine::WebRequest::pumpCompletions(), 1);
}

}  // namespace
