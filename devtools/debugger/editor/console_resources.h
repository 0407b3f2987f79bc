// Where the developer tools find their skin, fonts and scripts, and the console's code font.
#pragma once

#include "base/tstring.h"

#include <string>

class TFreetypeFont;

/// Wide: the resource directory followed by "/../../../", not normalised.
const TString& GetDevToolsDir();
/// resourceDir + "/../../../".
void SetDevToolsDir(const std::string& resourceDir);
/// The resource directory with normalised separators and a '/' at its end.
void SetDevResourceBaseDir(const TString& resourceDir);
/// The base directory + "../../../" + name.
std::string GetDevResourcePath(const std::string& name);
/// The developer tools' skin number; the window's build sets it to 0.
int& ConsoleSkinNumber();
/// "skins/<skin number>/png/" under the developer resources.
std::string GetSkinPngDir();

/// The code font of the console and the script editors.
TFreetypeFont& ConsoleFont();
/// The file ConsoleFont was loaded from, for a reload at another size.
std::string& ConsoleFontPath();
