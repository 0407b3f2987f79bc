// Colour themes of the script editor: XML property lists of a programmer's editor, read into
// the skin's script colours.
#pragma once

#include <string>

/// Sets the colours the theme gives into gSkin's script colour table; a missing, empty or
/// unparsable file changes nothing, and a broken structure keeps what was set before it.
void LoadEditorTheme(const std::string& path);
