// The player's command-line options and what start-up does with each.
#pragma once

#include "base/cmdline.h"

#include <string>

struct TStartSettings;
struct TStartupValues;

/// The 24 entries handed to the parser, closed by the end record.
extern const TCmdLineEntryDesc kPlayerOptions[24];

/// True when the arguments ask for the help ("-h" or "--help", which name no option).
bool WantsOptionHelp(const TCmdLineParser& parser);
/// The usage line, then each option that has a help text, one a line, for standard output.
std::string OptionHelp();
/// One line for each argument that names no option (other than the help's) and each option
/// given without its value, for standard error; empty when there is none.
std::string CommandLineProblems(const TCmdLineParser& parser);

/// Takes each option from a parsed command line in the order start-up asks for them: sets
/// the settings (marking those "config.ini" must not change), the start-up values and the
/// directory override; invalid values are logged at level 1 and leave the setting as it was.
void ApplyCommandLine(const TCmdLineParser& parser, TStartSettings& settings,
                      TStartupValues& values);
