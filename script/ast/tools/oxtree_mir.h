// oxtree mir and run over a stream.
#pragma once

#include "script/ast/tree_io.h"

#include <vector>

#include <string>

/// The text of every module; false with the reason when the stream does not compile.
bool MirOfTreeStream(TreeStream& stream, std::string& text, std::string& error);
/// Runs the static constructors, the first static Main(), then the static destructors; what
/// the program prints goes to stdout. False when there is no Main or the stream does not
/// compile.
bool RunTreeStream(TreeStream& stream, std::string& error);
