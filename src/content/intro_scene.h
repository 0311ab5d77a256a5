#pragma once
// The intro scene "Intro": the film full screen with its title and story drawn over it by the game,
// and the skip button that shows after a few seconds. The film is the packaged video/intro.webm.
#include <string>

namespace engine {
class World;
}

namespace content {

// The packaged film.
std::string introFilmPath();

void buildIntro(engine::World& world);

// The object with StaticEvent (the game's frame rate), made once per run and kept from then on; the
// home screen and the intro both ask for it.
void keepStaticEvent(engine::World& world);

}  // namespace content
