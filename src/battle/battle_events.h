#pragma once
// The battle's events go out on the game's event channel (platform/game_events.h); the battle code
// keeps the names it has always used for it.
#include "platform/game_events.h"

using BattleEvent = engine::GameEvent;
using BattleEventField = engine::GameEventField;
using BattleEvents = engine::GameEvents;
using BattleEventCapture = engine::GameEventCapture;
