#pragma once
// Internal to the painter: the pixel work on SDL surfaces (drawn shapes, resampling, turning, rims,
// tints and the hit flash) and the colour arithmetic it shares with the painter.
#include <SDL.h>

#include "platform/sdl/sprite_map.h"

namespace engine::sdl {

// Shapes are drawn once at this many pixels a side and scaled.
constexpr int kShapePixels = 128;
constexpr int kShapeOutline = 4;
// The colour a hit pulls a picture towards.
constexpr Color kHitColor{1, 0.55f, 0.45f, 1};

Uint8 byte(float v);

Color times(Color a, Color b);

float luma(Color c);

Color scaled(Color c, float k);

Color mix(Color a, Color b, float t);

// Value noise in 0..1, stable for the same inputs: the drawn surfaces look the same every run.
float hash01(int x, int y, int salt);

// A filled circle or box with a darker outline, anti-aliased at the rim; textured looks draw their
// surface instead of a flat fill.
SDL_Surface* shapeSurface(const Look& look);

// An ARGB surface resampled to w x h by averaging the source pixels each target pixel covers (with
// their alpha as weight), optionally mirrored: a small picture made once is sharper and much cheaper
// to copy every frame than a large one scaled on the fly.
SDL_Surface* resample(SDL_Surface* src, int w, int h, bool mirror);

// The surface turned by `degrees` (clockwise on screen) about its centre, into a box that holds all
// of it, sampled bilinearly.
SDL_Surface* rotated(SDL_Surface* src, double degrees);

// The glyph with a rim of `color` about `width` pixels wide around its shape, beneath it.
SDL_Surface* withRim(SDL_Surface* glyph, Color color, int width);

// Multiplies every pixel by the steps (0..31 each, 31 = unchanged).
void multiply(SDL_Surface* s, int r, int g, int b, int a);

// Pulls every colour of the surface `k` of the way towards kHitColor; alpha stays.
void flashSurface(SDL_Surface* s, float k);

}  // namespace engine::sdl
