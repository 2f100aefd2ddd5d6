/*
 * Registers its object with the world at creation, before a scene change can remove it.
 */
#include "frontend/DummyBarLoaded.h"

#include "platform/core/World.h"

void DummyBarLoaded::on_create() { world().keep_across_scenes(game_object()); }
