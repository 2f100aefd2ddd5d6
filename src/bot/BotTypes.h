// Makes the bot's scene data (the route markers) known by name.
#pragma once

void register_bot_types();
