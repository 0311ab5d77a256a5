/*
 * Checks how a World is turned into drawing lists, how a press finds its target, and how animator
 * flags become a pose. The drawing tests build objects and compare the names in the order
 * returned. The press tests share a journal in which buttons and field objects write their names,
 * so both the reported outcome and the actual receiver are checked. The pose tests use the sprite
 * map that ships with the game, so a change to its poses has to be matched in the table here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using engine::Vec2;
using engine::sdl::PressOutcome;

std::vector<std::string> namesOf(const std::vector<engine::sdl::SpriteItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->name());
  return out;
}

std::vector<std::string> namesOf(const std::vector<engine::sdl::CanvasItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->name());
  return out;
}

TEST(DrawOrder, SpritesBySortingOrderThenCreationSkippingHiddenAndCanvasObjects) {
  engine::World w;
  // Returns the object so that a call can go straight on to disable the sprite or hide the object.
  auto sprite = [&](const char* name, int order) -> engine::GameObject& {
    auto& o = w.createObject(name);
    o.addComponent<engine::Sprite>("x", order);
    return o;
  };
  sprite("high", 50);
  sprite("low", 0);
  sprite("mid-first", 20);
  sprite("mid-second", 20);
  // Disables the component and leaves the object active, which must be enough to keep it out of
  // the list.
  sprite("off", 10).getComponent<engine::Sprite>()->setEnabled(false);
  auto& parent = sprite("hidden-parent", 5);
  auto& child = w.createObject("hidden-child", &parent);
  child.addComponent<engine::Sprite>("x", 30);
  // The child remains active itself and has to disappear through its parent.
  parent.setActive(false);
  // A sprite on the canvas is not drawn in the world.
  auto& panel = w.createObject("panel");
  panel.addComponent<engine::UiRect>();
  // Order 99 would put it last in the list if the rect on its parent did not make it a canvas
  // object.
  w.createObject("panel-child", &panel).addComponent<engine::Sprite>("x", 99);
  w.createObject("no-sprite");

  EXPECT_EQ(namesOf(engine::sdl::worldSprites(w)),
            (std::vector<std::string>{"low", "mid-first", "mid-second", "high"}));
}

TEST(DrawOrder, CanvasByRectOrderThenCreationChildrenWithTheirParent) {
  engine::World w;
  auto& top = w.createObject("top");
  top.addComponent<engine::UiRect>(Vec2{10, 10}, 5);
  auto& bottom = w.createObject("bottom");
  bottom.addComponent<engine::UiRect>(Vec2{10, 10}, 0);
  w.createObject("bottom-child", &bottom).addComponent<engine::Text>("hi");
  auto& gone = w.createObject("inactive");
  gone.addComponent<engine::UiRect>();
  gone.setActive(false);
  w.createObject("world-object").addComponent<engine::Sprite>("x");

  const auto items = engine::sdl::canvasItems(w);
  // "top" was made first but has order 5, so it follows "bottom" with order 0. The child has no
  // order of its own and comes right after its parent.
  EXPECT_EQ(namesOf(items), (std::vector<std::string>{"bottom", "bottom-child", "top"}));
  // A child without a rect of its own is placed by its parent's.
  EXPECT_EQ(items[1].rect, bottom.getComponent<engine::UiRect>());
}

// A small canvas: a button over a field object that takes presses.
struct PressFixture : ::testing::Test {
  engine::World w;
  std::vector<std::string> heard;

  // The rect is centred on the given point. The listener keeps the name as a bare pointer, so pass
  // a string literal or something else that outlives the button.
  engine::GameObject& button(const char* name, Vec2 at, Vec2 size, int order) {
    auto& o = w.createObject(name, nullptr, at);
    o.addComponent<engine::UiRect>(size, order);
    o.addComponent<engine::Button>().addListener([this, name] { heard.push_back(name); });
    return o;
  }
};

class Tappable : public engine::Component {
 public:
  explicit Tappable(std::vector<std::string>& log) : log_(&log) {}
  // The prefix tells presses on the field from presses on the canvas, since both go into one
  // journal.
  void onPointerDown() override { log_->push_back("field:" + gameObject().name()); }

 private:
  std::vector<std::string>* log_;  // the test's journal outlives the world
};

// Along x, "under" covers 300 to 700, "later" 400 to 600 and "over" 450 to 550. The presses at
// 500, 580 and 690 thus have three, two and one buttons beneath them.
TEST_F(PressFixture, TheTopmostButtonUnderThePointerIsPressed) {
  button("under", {500, 500}, {400, 400}, 0);
  button("over", {500, 500}, {100, 100}, 1);
  button("later", {500, 500}, {200, 200}, 0);  // same order as "under" but made later: above it

  // press takes the same press as a canvas point and as a world point. With no field object in
  // this world, the second one can stay at the origin.
  EXPECT_EQ(engine::sdl::press(w, {500, 500}, {}), PressOutcome::Canvas);
  EXPECT_EQ(engine::sdl::press(w, {580, 500}, {}), PressOutcome::Canvas);  // outside "over"
  EXPECT_EQ(engine::sdl::press(w, {690, 500}, {}), PressOutcome::Canvas);  // only "under" is there
  EXPECT_EQ(heard, (std::vector<std::string>{"over", "later", "under"}));
}

TEST_F(PressFixture, AButtonThatCannotBeUsedSwallowsThePress) {
  button("under", {500, 500}, {400, 400}, 0);
  button("locked", {500, 500}, {100, 100}, 1).getComponent<engine::Button>()->interactable = false;
  // The outcome is still Canvas, and "under" hears nothing although it lies beneath the same
  // point. A locked button must not pass the press to what it covers.
  EXPECT_EQ(engine::sdl::press(w, {500, 500}, {}), PressOutcome::Canvas);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PressFixture, APictureInsideAButtonPressesTheButton) {
  auto& b = button("card", {300, 300}, {100, 100}, 0);
  auto& picture = w.createObject("picture", &b, {300, 300}, false);
  // With order 1 the picture lies above the card and covers the pressed point, so the press has to
  // find its way from the picture to the button on its parent.
  picture.addComponent<engine::UiRect>(Vec2{80, 80}, 1);
  picture.addComponent<engine::Image>("Monkey");
  EXPECT_EQ(engine::sdl::press(w, {300, 300}, {}), PressOutcome::Canvas);
  EXPECT_EQ(heard, (std::vector<std::string>{"card"}));
}

TEST_F(PressFixture, ImagesStopPressesUnlessTheyAreNotRaycastTargetsAndTextNeverDoes) {
  auto& field = w.createObject("cell", nullptr, {0, 0});
  field.addComponent<engine::BoxCollider>(Vec2{1, 1});
  field.addComponent<Tappable>(heard);
  // No step runs in this test, so the collider has to be synced by hand before a press can find
  // it.
  w.syncPhysics();

  auto& panel = w.createObject("panel", nullptr, {100, 100});
  panel.addComponent<engine::UiRect>(Vec2{50, 50});
  // Half transparent, yet it stops the press: raycastTarget decides that, not the alpha.
  auto& image = panel.addComponent<engine::Image>("", engine::Color{0, 0, 0, 0.5f});
  auto& label = w.createObject("label", nullptr, {400, 100});
  label.addComponent<engine::UiRect>(Vec2{50, 50});
  label.addComponent<engine::Text>("score");

  // The world point is given separately and lies on the cell each time, so the canvas alone
  // decides whether the cell is reached.
  EXPECT_EQ(engine::sdl::press(w, {100, 100}, {0, 0}), PressOutcome::Canvas);
  EXPECT_TRUE(heard.empty());
  image.raycastTarget = false;
  EXPECT_EQ(engine::sdl::press(w, {100, 100}, {0, 0}), PressOutcome::World);
  EXPECT_EQ(engine::sdl::press(w, {400, 100}, {0, 0}), PressOutcome::World);
  // Nothing anywhere: the press is lost.
  EXPECT_EQ(engine::sdl::press(w, {1500, 900}, {30, 30}), PressOutcome::Nothing);
  // One entry from the press through the image that is no longer a target, and one from the press
  // on the label.
  EXPECT_EQ(heard, (std::vector<std::string>{"field:cell", "field:cell"}));
}

// The three unusable buttons have orders 2 to 4, above the visible one with 1, so any of them
// would take the press if it were still considered.
TEST_F(PressFixture, HiddenAndRemovedButtonsTakeNothing) {
  auto& off = button("disabled", {500, 500}, {100, 100}, 2);
  off.getComponent<engine::Button>()->setEnabled(false);
  button("hidden", {500, 500}, {100, 100}, 3).setActive(false);
  auto& removed = button("removed", {500, 500}, {100, 100}, 4);
  w.destroy(removed);  // marked, not yet flushed
  button("visible", {500, 500}, {100, 100}, 1);
  EXPECT_EQ(engine::sdl::press(w, {500, 500}, {}), PressOutcome::Canvas);
  EXPECT_EQ(heard, (std::vector<std::string>{"visible"}));
}

TEST_F(PressFixture, WindowPixelsGoThroughTheLetterboxAndBarsTakeNothing) {
  // A 2000 x 720 window: the picture is 1280 x 720 from x = 360.
  const engine::sdl::Viewport view = engine::sdl::letterbox(2000, 720);
  button("corner", {100, 100}, {200, 200}, 0);  // canvas bottom left
  auto& field = w.createObject("cell", nullptr, {2, 1});
  field.addComponent<engine::BoxCollider>(Vec2{1, 1});
  field.addComponent<Tappable>(heard);
  w.camera().center = {0, 0};
  // Half the height is 5 units, so 10 units fill the 720 pixels of the picture: 72 pixels per
  // unit.
  w.camera().halfHeight = 5;
  w.syncPhysics();

  // Canvas (100, 100) is 100 / 1.5 pixels from the picture's left and bottom edges.
  EXPECT_EQ(engine::sdl::pressAtPixel(w, view, {360 + 66, 720 - 66}), PressOutcome::Canvas);
  // World (2, 1): 72 pixels per unit from the picture's centre (1000, 360).
  EXPECT_EQ(engine::sdl::pressAtPixel(w, view, {1000 + 2 * 72, 360 - 72}), PressOutcome::World);
  // The same height in the bar left of the picture.
  EXPECT_EQ(engine::sdl::pressAtPixel(w, view, {200, 720 - 66}), PressOutcome::Nothing);
  EXPECT_EQ(heard, (std::vector<std::string>{"corner", "field:cell"}));
}

}  // namespace

namespace {

struct PoseCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> parameters;
  // What poseOf should give; an empty one means the object is drawn plain.
  engine::sdl::Pose pose;
};

// The poses of the packaged sprite map: the game's own animator parameters.
const engine::sdl::PoseTable& shippedPoses() {
  // Loaded once, at the first call, and kept until the program ends, so the returned reference
  // stays valid for each test.
  static const engine::sdl::SpriteMap map =
      engine::sdl::SpriteMap::load(engine::sdl::SpriteMap::defaultPath());
  return map.poses();
}

class Poses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(Poses, TheAnimatorsStatesShowAsSizeTransparencyAndHeight) {
  engine::World w;
  auto& o = w.createObject("thing");
  auto& anim = o.addComponent<engine::Animator>();
  for (const auto& [name, on] : GetParam().parameters) anim.setBool(name, on);
  const engine::sdl::Pose p = engine::sdl::poseOf(o, shippedPoses());
  // Combined poses are products of floats, so the comparison allows for rounding.
  EXPECT_FLOAT_EQ(p.scale, GetParam().pose.scale);
  EXPECT_FLOAT_EQ(p.alpha, GetParam().pose.alpha);
  EXPECT_FLOAT_EQ(p.offset.y, GetParam().pose.offset.y);
}

// Poses that hold at the same time multiply: hiding gives 0.75 and striking 1.12, so the scale is
// 0.84, while the alpha of 0.6 comes from hiding alone. A flag set to false counts like one never
// set, and an unknown flag changes nothing.
INSTANTIATE_TEST_SUITE_P(States, Poses,
                         ::testing::Values(PoseCase{"Rest", {}, {}},
                                           PoseCase{"Striking", {{"hit", true}}, {1.12f, 1, {}}},
                                           PoseCase{"StrikeOver", {{"hit", false}}, {}},
                                           PoseCase{"Fading", {{"dead", true}}, {1, 0.45f, {}}},
                                           PoseCase{"InWater", {{"water", true}}, {1, 1, {0, -0.12f}}},
                                           PoseCase{"HidingAndStriking",
                                                    {{"hide", true}, {"hit", true}},
                                                    {0.75f * 1.12f, 0.6f, {}}},
                                           PoseCase{"Unknown", {{"sparkle", true}}, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Poses, AnObjectWithoutAnAnimatorIsDrawnPlain) {
  engine::World w;
  // Compares the whole pose, so an object with no Animator must get exactly the default values.
  EXPECT_EQ(engine::sdl::poseOf(w.createObject("plain"), shippedPoses()), engine::sdl::Pose{});
}

}  // namespace
