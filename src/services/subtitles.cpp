/*
 * Looks up the cues' words once, then picks by film time, each frame, what the title and the line
 * show.
 */
#include "services/subtitles.h"

#include <exception>

#include "data/game_localize.h"
#include "platform/facilities/video.h"
#include "platform/log.h"
#include "platform/ui.h"

void Subtitles::onCreate() {
  texts_.clear();
  for (const Cue& c : cues) {
    try {
      texts_.push_back(GameLocalize::getGame(c.key));
    } catch (const std::exception& e) {
      engine::log("Subtitle " + c.key + " left out: " + e.what());
      // An empty entry keeps texts_ in step with cues, which update() relies on.
      texts_.emplace_back();
    }
  }
}

const Subtitles::Cue* Subtitles::cueAt(double seconds, bool title) const {
  // The end is exclusive: of cues 1–3 and 3–5, second 3 shows the latter. Where cues overlap, the
  // earlier in the list wins.
  for (const Cue& c : cues)
    if (c.title == title && seconds >= c.from && seconds < c.to) return &c;
  return nullptr;
}

void Subtitles::update() {
  const engine::VideoPlayer* player = videoPlayer.get();
  // With no film playing, -1 falls before any cue starting at 0 or later, so both labels go blank.
  const double t = player && player->isPlaying() ? player->time() : -1;
  for (const bool title : {true, false}) {
    engine::Text* text = (title ? titleText : lineText).get();
    if (!text) continue;
    const Cue* cue = cueAt(t, title);
    text->text = cue ? texts_[static_cast<std::size_t>(cue - cues.data())] : std::string();
  }
}
