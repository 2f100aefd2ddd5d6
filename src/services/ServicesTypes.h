// Registration of the services: every component class of this folder known to
// scene data by name, and the names of their enums.
#pragma once

void register_services_types();
