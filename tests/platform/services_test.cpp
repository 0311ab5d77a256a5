/*
 * Checks the engine's platform services: random numbers, images and buttons, stored settings, and
 * file helpers. The cases that touch the disk each work in a temporary folder of their own. The
 * settings cases point the data path at that folder and call reload before they set anything, so
 * their reads and writes go to its settings.json. From there they compare what the settings
 * functions return with what is, or is not, on disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
  engine::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    // Each generator is advanced exactly once per turn, so the three sequences stay aligned; x is
    // kept because a second a.next() would already be the following number.
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, FloatRangesIncludeBothEndsIntegerRangesExcludeTheUpper) {
  engine::Random r(1);
  std::set<int> ints;
  // Each bound starts at the opposite end of the range, so the draws themselves have to push lo
  // down and hi up.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.range(0, 7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    ints.insert(v);
  }
  EXPECT_EQ(ints.size(), 7u) << "every value below the upper end comes up";
  // With equal ends the range has no value below its upper end, and the lower end is returned.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 200000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(engine::Random::unitFromBits(0), 0.0f);
  // The largest 24-bit value, 16777215, has to reach exactly 1; dividing by 16777216 would stop at
  // 0.99999994.
  EXPECT_EQ(engine::Random::unitFromBits((1u << 24) - 1), 1.0f);
}

TEST(Ui, FillAmountIsClampedAndUnusableButtonIgnoresPresses) {
  engine::World w;
  auto& o = w.createObject("ui");
  auto& image = o.addComponent<engine::Image>("panel");
  image.setFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.setFillAmount(-0.2f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  image.setFillAmount(0.25f);
  EXPECT_EQ(image.fillAmount(), 0.25f);

  int clicks = 0;
  auto& button = o.addComponent<engine::Button>();
  button.addListener([&] { ++clicks; });
  EXPECT_TRUE(button.press());
  button.interactable = false;
  EXPECT_FALSE(button.press());
  // Made usable again first, so that the next refusal can come only from the inactive object.
  button.interactable = true;
  o.setActive(false);
  EXPECT_FALSE(button.press());
  EXPECT_EQ(clicks, 1);
}

// A uniquely named folder that is deleted with the object. The settings cases declare it before
// their context, so it is removed only after the context has ended.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. If this
    // throws, the destructor does not run and nothing is removed.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(Settings, PersistAcrossReloadsAndSurviveADamagedFile) {
  TempFolder dir;
  engine::ScopedContext context;
  engine::app::setDataPath(dir.path.string());
  engine::settings::reload();
  engine::settings::setInt("intro", 1);
  engine::settings::setString("language", "fr");
  engine::settings::reload();
  EXPECT_EQ(engine::settings::getInt("intro"), 1);
  EXPECT_EQ(engine::settings::getString("language"), "fr");

  engine::files::writeText((dir.path / "settings.json").string(), "{not json");
  engine::settings::reload();
  // Capturing starts after reload and still catches the message, because the file is read only at
  // the next access, here hasKey. The getInt that follows adds no second line.
  engine::LogCapture capture;
  EXPECT_FALSE(engine::settings::hasKey("intro"));
  EXPECT_EQ(engine::settings::getInt("intro", 9), 9);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "settings.json.bad")) << "the damaged file is kept aside";
  ASSERT_EQ(capture.lines().size(), 1u);
}

TEST(Settings, AValueSetToWhatTheStoreHoldsWritesNothing) {
  TempFolder dir;
  engine::ScopedContext context;
  engine::app::setDataPath(dir.path.string());
  engine::settings::reload();
  const auto file = dir.path / "settings.json";
  engine::settings::setString("intro", "true");
  engine::settings::setInt("frame_rate", 60);
  // With the file gone, any write would show by bringing it back.
  std::filesystem::remove(file);
  engine::settings::setString("intro", "true");
  engine::settings::setInt("frame_rate", 60);
  EXPECT_FALSE(std::filesystem::exists(file));
  engine::settings::setInt("intro", 1);  // the same key with a value of another type is a change
  ASSERT_TRUE(std::filesystem::exists(file));
  engine::settings::reload();
  EXPECT_EQ(engine::settings::getInt("intro"), 1);
  // The frame rate is back although only intro was changed after the file was removed: a write
  // puts out the whole store.
  EXPECT_EQ(engine::settings::getInt("frame_rate"), 60);
}

TEST(Settings, WrittenBehindTheyReadBackAtOnceAndAreOnTheDiskWhenTheWriterEnds) {
  TempFolder dir;
  engine::ScopedContext context;
  engine::app::setDataPath(dir.path.string());
  engine::settings::reload();
  {
    // The inner scope ends the writer before the file is read directly below; its destructor has
    // to finish the pending writes.
    engine::files::WriteBehind writer;
    for (int rate : {30, 60, 120}) {
      engine::settings::setInt("frame_rate", rate);
      engine::settings::reload();  // read from the file again: the newest bytes handed over
      EXPECT_EQ(engine::settings::getInt("frame_rate"), rate);
    }
  }
  EXPECT_EQ(engine::files::readText((dir.path / "settings.json").string()), R"({"frame_rate":120})");
}

// What is worked out from the settings every frame (the battle's language) is worked out again
// only when this count has moved, so every way a setting can change must move it.
TEST(Settings, EveryChangeMovesTheCount) {
  TempFolder dir;
  engine::ScopedContext context;
  engine::app::setDataPath(dir.path.string());
  engine::settings::reload();
  // The order counts: deleteKey needs the language that setString stored just before it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"setInt", [] { engine::settings::setInt("intro", 1); }},
      {"setString", [] { engine::settings::setString("language", "fr"); }},
      {"deleteKey", [] { engine::settings::deleteKey("language"); }},
      {"reload", [] { engine::settings::reload(); }},
  };
  for (const auto& [name, change] : changes) {
    const std::uint64_t before = engine::settings::changes();
    change();
    EXPECT_NE(engine::settings::changes(), before) << name;
  }
  (void)engine::settings::hasKey("intro");  // the file read again after the reload
  // Taken after hasKey has loaded the file, so that loading cannot be mistaken for a change made
  // by the two reads that follow.
  const std::uint64_t still = engine::settings::changes();
  (void)engine::settings::getInt("intro");
  (void)engine::settings::getString("language");
  EXPECT_EQ(engine::settings::changes(), still) << "reading changes nothing";
}

TEST(Files, WriteNewNeverOverwrites) {
  TempFolder dir;
  // The folder "a" does not exist yet, so writeNew has to create it as well.
  const auto p = (dir.path / "a" / "b.bin").string();
  EXPECT_TRUE(engine::files::writeNew(p, {1, 2, 3}));
  EXPECT_FALSE(engine::files::writeNew(p, {9}));
  EXPECT_EQ(engine::files::readBytes(p), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_THROW(engine::files::readBytes((dir.path / "missing").string()), engine::files::FileError);
}

}  // namespace
