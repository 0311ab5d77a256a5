/*
 * Gathers the name and picture of each card row and monster row into one list, then passes every
 * pair to the engine as strings built from the list's views.
 */
#include "content/pictures.h"

#include <string>

#include "content/monsters.h"
#include "data/card_catalogue.h"
#include "platform/pictures.h"

std::vector<TablePicture> tablePictures() {
  std::vector<TablePicture> out;
  for (int p = 0; p < CardCatalogue::TotalCards; ++p) {
    const CardRow& row = CardCatalogue::row(p);
    out.push_back({row.name, row.picture});
  }
  for (const MonsterTuning& t : monsterTuning()) out.push_back({t.name, t.picture});
  return out;
}

void giveTablePictures() {
  for (const TablePicture& p : tablePictures()) engine::givePicture(std::string(p.id), std::string(p.entry));
}
