// The action-part names of the plug-in started last: the names registerActionPart binds.
#pragma once

#include <cstdint>
#include <map>
#include <string>

/// UTF-8 name -> action-part id; it keeps the last plug-in's names after the game start.
const std::map<std::string, int32_t>& GetPluginActionPartNames();
void ClearPluginActionPartNames();
