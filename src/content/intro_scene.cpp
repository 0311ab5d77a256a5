/*
 * Builds the intro from a full-screen video, a title, a subtitle line on a dark band and a skip
 * button that starts hidden. Subtitles receives the player, both texts and the timed cues; Skip
 * receives the same player and the button. The film must be made first, as both components point
 * at its player.
 */
#include "content/intro_scene.h"

#include <exception>

#include "content/ui_kit.h"
#include "data/game_localize.h"
#include "platform/app.h"
#include "platform/facilities/video.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/skip.h"
#include "services/static_event.h"
#include "services/subtitles.h"

namespace content {

namespace {
using engine::Vec2;

constexpr int kTextOrder = 20;
// Above the words and their band, so that the button is not covered by them.
constexpr int kSkipOrder = 30;
constexpr engine::Color kWhite{1, 1, 1, 1};

// When the words come, in seconds of film; they follow the film's scenes (scripts/make_intro_film).
const std::vector<Subtitles::Cue>& cues() {
  // Start, end, caption key, and whether the cue is the title. The times ascend without overlap,
  // with half a second between neighbours: the title ends at 5.5 and the first story line starts
  // at 6.
  static const std::vector<Subtitles::Cue> c{
      {0.5f, 5.5f, std::string(GameLocalize::KeyIntroTitle), true},
      {6.0f, 11.5f, std::string(GameLocalize::KeyIntroStory1), false},
      {12.0f, 18.5f, std::string(GameLocalize::KeyIntroStory2), false},
      {19.0f, 23.5f, std::string(GameLocalize::KeyIntroStory3), false},
      {24.0f, 29.5f, std::string(GameLocalize::KeyIntroStory4), false},
  };
  return c;
}

// A caption that cannot be read is logged and left empty, so the button still gets made.
std::string caption(std::string_view key) {
  try {
    return GameLocalize::getGame(key);
  } catch (const std::exception& e) {
    engine::log(std::string("Intro caption left out: ") + e.what());
    return {};
  }
}
}  // namespace

void keepStaticEvent(engine::World& w) {
  // Looking the object up by name first keeps a second call from adding another one.
  if (!w.find("StaticEvent")) w.createObject("StaticEvent").addComponent<StaticEvent>();
}

std::string introFilmPath() { return engine::app::packagePath() + "/video/intro.webm"; }

void buildIntro(engine::World& w) {
  w.camera().background = {0, 0, 0, 1};
  keepStaticEvent(w);

  engine::GameObject& film = kit::panel(w, "VideoPlayer", nullptr, {960, 540}, {1920, 1080}, 0);
  auto& player = film.addComponent<engine::VideoPlayer>();
  player.url = introFilmPath();

  engine::Text& title = kit::label(w, "Title", nullptr, {960, 560}, {1600, 240}, "", 120, kTextOrder, kWhite);
  title.bold = true;
  engine::GameObject& band =
      kit::picture(w, "Band", nullptr, {960, 90}, {1920, 150}, "", kit::colors::kShade, kTextOrder - 1);
  engine::Text& line = kit::label(w, "Line", &band, {960, 90}, {1700, 140}, "", 48, kTextOrder, kWhite);
  auto& subtitles = w.createObject("Subtitles").addComponent<Subtitles>();
  subtitles.videoPlayer = &player;
  subtitles.titleText = &title;
  subtitles.lineText = &line;
  subtitles.cues = cues();

  kit::Style style;
  style.fontSize = 44;
  const kit::ButtonParts skipButton = kit::button(w, "Skip", nullptr, {1760, 1000}, {240, 90}, style,
                                                  caption(GameLocalize::KeySkip), kSkipOrder);
  skipButton.object->setActive(false);

  auto& skip = w.createObject("Intro").addComponent<Skip>();
  skip.skipButton = skipButton.object;
  skip.videoPlayer = &player;
  // The listener holds a Ref, so a press after the component is gone does nothing.
  const engine::Ref<Skip> ref(&skip);
  skipButton.button->addListener([ref] {
    if (Skip* s = ref.get()) s->onSkipClick();
  });
}

}  // namespace content
