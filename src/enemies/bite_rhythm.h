#pragma once
// How often a biting monster strikes, in seconds at speed factor 1: from its creation to its earliest
// strike, from the start of a contact to the first strike of that contact, and between strikes. A
// column of the monster table (content/monsters.cpp), given to the walker when its template is made.

namespace bite {

struct Rhythm {
  float firstStrikeAfterCreation = 0;
  float firstStrike = 0;
  float strikeInterval = 0;
};

}  // namespace bite
