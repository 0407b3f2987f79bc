// Running an outside program from one command-line text.
#pragma once

#include "base/tstring.h"

#include <string>
#include <vector>

/// Splits at blanks; '"' toggles quoting and is dropped. Nothing else is special, so two
/// blanks give an empty argument between them.
std::vector<std::string> SplitCommandLine(const TString& commandLine);

/// Runs the program and waits for it: 0 when it ran and exited with status 0, else -1 (logged).
long Execute(const TString& commandLine);
/// As Execute, keeping the first 4096 bytes of its standard output and error in output.
long ExecuteWithOutput(const TString& commandLine, std::string& output);
