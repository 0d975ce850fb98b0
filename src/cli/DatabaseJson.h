#pragma once

#include "core/ChannelDatabase.h"

#include <QJsonObject>
#include <string>

namespace orbedit::cli {

// The database as one JSON object: model, satellites in use, transponders, services and the five lists.
QJsonObject databaseToJson(const core::ChannelDatabase& db);
// A short human-readable summary.
std::string databaseSummary(const core::ChannelDatabase& db);

} // namespace orbedit::cli
