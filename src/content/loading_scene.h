#pragma once
// The loading scene every change of screen passes through: the word for loading while the game
// checks that it is online and moves the progress to or from the cloud, and the error board (its
// message, Retry and Home) when that fails.
namespace engine {
class World;
}

namespace content {

// Objects: "Loading" (the Loading and SaveGame components, with the label "LoadingText" below it)
// and "errorBoard" (hidden; "ErrorText" is its caption, "Retry" and "Home" its buttons).
void buildLoading(engine::World& world);

}  // namespace content
