#include "levels/L6Script.h"

void L6Script::reflect(engine::Registry<L6Script>&) {}
