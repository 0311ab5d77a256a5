#pragma once
// The pictures the game's tables hold: every card row's (data/card_table.h) and every monster row's
// (monsters.cpp). The packaged sprite map keeps only the pictures of what has no row (shots,
// effects, cells, the screens' boards and icons).
//
//   giveTablePictures();   // once at start-up, in the run's context, before a painter is made
#include <string_view>
#include <vector>

struct TablePicture {
  std::string_view id;     // the card's or the monster's name
  std::string_view entry;  // the sprite map entry, as JSON text
};

// Every row's picture: the cards in catalogue order, then the monsters in table order.
std::vector<TablePicture> tablePictures();
// Gives them to the engine (platform/pictures.h), where the painter finds them.
void giveTablePictures();
