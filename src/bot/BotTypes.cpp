/*
 * Registers RouteMarker as a component type and builds GameBot as a run driver.
 */
#include "bot/BotTypes.h"

#include "bot/GameBot.h"
#include "bot/RouteMarker.h"

void register_bot_types() { engine::component_type<RouteMarker>(); }

std::unique_ptr<engine::RunDriver> make_game_bot(engine::World& world) { return std::make_unique<GameBot>(world); }
