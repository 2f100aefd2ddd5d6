// Registration of the front end: its component classes known to scene data by name, and
// the outside links read into a new world's asset catalogue.
#pragma once

namespace engine {
class World;
}

void register_frontend_types();
/// Reads assets/links.json into the world's asset catalogue (when it has one).
void install_frontend(engine::World& world);
