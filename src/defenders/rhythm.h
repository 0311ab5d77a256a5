#pragma once
// A shooter's rhythm, in seconds of game time: the first delay of an engagement is drawn from
// [firstDelayMin, firstDelayMax], the shot leaves `windUp` into the wind-up, and the pause after it
// is drawn from [rateMin, rateMax] (the elephant's long rest). A volley's later shots leave
// `secondShot` and `lastShots` into the wind-up. A column of the unit table (content/units.cpp),
// given to the shooter when its template is made.

namespace engagement {

struct Rhythm {
  float firstDelayMin = 0, firstDelayMax = 0;
  float windUp = 0;
  float rateMin = 0, rateMax = 0;
  float secondShot = 0, lastShots = 0;
};

}  // namespace engagement
