#pragma once
// The words over a film, drawn by the game in the player's language: each cue names a caption key
// and the stretch of the film's time it is shown in. A cue can go to the title (big, in the middle)
// or to the line at the bottom. A key missing from the tables is told once on the log and its cue
// stays blank; the film goes on.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace engine {
class Text;
class VideoPlayer;
}  // namespace engine

class Subtitles : public engine::Component {
 public:
  struct Cue {
    float from = 0;  // seconds of film
    float to = 0;
    std::string key;
    bool title = false;
  };

  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> lineText;
  std::vector<Cue> cues;

  void onCreate() override;
  // Frames, not steps: the words follow the film as it is drawn.
  void update() override;

  // The cue shown at `seconds` of film for the title or the line, or none.
  const Cue* cueAt(double seconds, bool title) const;

 private:
  std::vector<std::string> texts_;  // each cue's words, looked up once
};
