// The player's command-line options and what start-up does with each.
#pragma once

#include "base/cmdline.h"

struct TStartSettings;
struct TStartupValues;

/// The 24 entries handed to the parser, closed by the end record.
extern const TCmdLineEntryDesc kPlayerOptions[24];

/// Takes each option from a parsed command line in the order start-up asks for them: sets
/// the settings (marking those "config.ini" must not change), the start-up values and the
/// directory override; invalid values are logged at level 1 and leave the setting as it was.
void ApplyCommandLine(const TCmdLineParser& parser, TStartSettings& settings,
                      TStartupValues& values);
