// The level flow's analytics events: sent through the analytics logger when one
// exists, skipped (and the caller goes on) when none does. Each event the logger
// takes also goes to the engine log ("event <name>"), so a headless run shows the
// level flow as the analytics service received it (an event that went nowhere prints
// nothing).
#pragma once

#include <string>

#include "services/FbAnalytics.h"

inline void LogGameEvent(const std::string& event) {
    if (FbAnalytics::ins) FbAnalytics::ins->LogEvent(event);
}
