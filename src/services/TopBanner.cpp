/*
 * Marks its own scene object as kept when the component starts.
 */
#include "services/TopBanner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void TopBanner::on_start() { world().keep_across_scenes(game_object()); }
