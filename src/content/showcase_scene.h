#pragma once
// "Showcase": a ground battle with a line of animals already standing on the field, as a player
// would have placed them: the battle the intro film shows (scripts/make_intro_film renders it with
// `critterlanes shot`). It plays by the battle's own rules from there on.
namespace engine {
class World;
}

namespace content {

void buildShowcase(engine::World& world);

}  // namespace content
