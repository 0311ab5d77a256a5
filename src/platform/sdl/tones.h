#pragma once
// Sound effects are made here, not read from files: the battle's own effects (place, shoot, hit,
// death, pickup, blast, board, refused, win, lose) each have a recipe; any other clip name gets a
// short tone (or, for music without a tune file, a looping run of notes) made up from the name, so the
// same name always sounds the same and different names differ.
#include <string_view>
#include <vector>

namespace engine::sdl {

constexpr int kToneRate = 44100;

// Mono samples in -1..1 at `rate` per second. A one-shot is a fraction of a second and fades out;
// music is a few seconds long and starts and ends on silence so that it loops without a click.
std::vector<float> synthesize(std::string_view clip, bool music, int rate = kToneRate);

}  // namespace engine::sdl
