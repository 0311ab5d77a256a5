#pragma once
// "Showcase": a ground battle with a line of animals already standing on the field, as a player
// would have placed them: the battle the intro film shows (scripts/make_intro_film renders it with
// `critterlanes shot`). It plays by the battle's own rules from there on.
namespace engine {
class World;
}

namespace content {

void buildShowcase(engine::World& world);

// "Story": the pictures the intro film is made of (scripts/make_intro_film renders them with
// `critterlanes shot --scene Story --level N`): the battle field of level N with its weather and
// none of the battle's controls or counters, and the animals the film's scene wants on it (a few on
// the meadow for level 3, a line for 6, the whole team for 8; none where the monsters come).
void buildStory(engine::World& world);

}  // namespace content
