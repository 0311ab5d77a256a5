// The services context: state made on first use in each context, a scoped context that leaves the
// one outside untouched, and state going in the reverse order of its making.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/game_services.h"
#include "platform/log.h"
#include "platform/toast.h"

namespace {

struct Counter {
  int value = 0;
};

// Notes its going in a list that outlives the context.
struct Goes {
  std::vector<std::string>* gone = nullptr;
  std::string name;
  ~Goes() {
    if (gone) gone->push_back(name);
  }
};
struct First : Goes {};
struct Second : Goes {};

TEST(Context, EachContextMakesItsOwnStateOnFirstUse) {
  engine::Context a, b;
  a.get<Counter>().value = 3;
  EXPECT_EQ(a.get<Counter>().value, 3) << "the same state on the second use";
  EXPECT_EQ(b.get<Counter>().value, 0) << "another context starts afresh";
  EXPECT_EQ(&a.get<Counter>(), &a.get<Counter>());
}

TEST(Context, StateGoesInTheReverseOrderOfItsMaking) {
  std::vector<std::string> gone;
  {
    engine::Context c;
    c.get<Second>() = Second{{&gone, "second"}};
    c.get<First>() = First{{&gone, "first"}};
    gone.clear();  // the temporaries above
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"first", "second"}));
}

TEST(Context, AScopedContextLeavesTheOuterOneAsItWas) {
  engine::ScopedContext outer;
  engine::app::setDataPath("/outer");
  auto outerToast = std::make_shared<engine::FakeToast>();
  engine::setToast(outerToast);
  engine::LogCapture outerLog;
  {
    engine::ScopedContext inner;
    EXPECT_EQ(&engine::context(), &inner.context());
    EXPECT_NE(engine::app::dataPath(), "/outer") << "the inner context has its own folders";
    auto innerToast = std::make_shared<engine::FakeToast>();
    engine::setToast(innerToast);
    engine::setGameServices(std::make_shared<engine::FakeGameServices>());
    engine::showToast("inside");
    engine::log("inside");
    EXPECT_EQ(innerToast->shown.size(), 1u);
  }
  EXPECT_EQ(&engine::context(), &outer.context());
  EXPECT_EQ(engine::app::dataPath(), "/outer");
  EXPECT_EQ(&engine::toast(), outerToast.get());
  EXPECT_TRUE(outerToast->shown.empty());
  EXPECT_TRUE(outerLog.lines().empty()) << "the inner log line went to the inner sink";
  engine::log("outside");
  EXPECT_EQ(outerLog.lines(), std::vector<std::string>{"outside"});
}

}  // namespace
