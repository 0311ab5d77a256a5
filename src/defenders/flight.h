#pragma once
// How a shot flies: its speed along the lane (units per second; negative flies backwards) and the
// seconds before it goes by itself. Set from the shot's row of the shot table (content/units.cpp)
// when its template is made.
struct Flight {
  float speed = 0;
  float lifetime = 0;
};
