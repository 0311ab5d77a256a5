#pragma once
// The pickup templates: the large and the small gold drop and the coin. Tuning numbers are at the
// top of pickups.cpp. Templates are built once per process, so identity tells them apart.
//
//   world.instantiate(goldTemplate(), at);   // 25 gold once collected
//   setMonsterCoin(coinTemplate());          // what dying monsters leave
#include "platform/template.h"

// Each pickup made is named by its template and a running number of the scene ("gold.3").
// "gold": DropGold, 25 gold.
engine::TemplateRef goldTemplate();
// "mini_gold": DropMiniGold, 15 gold.
engine::TemplateRef miniGoldTemplate();
// "coin": DropCoin, tagged "Coin", 10 coins.
engine::TemplateRef coinTemplate();
