#include "devtools/debugger/editor/console_resources.h"

#include "assets/fonts/freetypefont.h"
#include "base/filename.h"

namespace {

TString gDevToolsDir;
std::string gDevResourceBaseDir;
int gConsoleSkinNumber = 0;

}  // namespace

const TString& GetDevToolsDir() { return gDevToolsDir; }

void SetDevToolsDir(const std::string& resourceDir) { gDevToolsDir = FromUTF8(resourceDir + "/../../../"); }

void SetDevResourceBaseDir(const TString& resourceDir) {
  wxFileName name(resourceDir + L"/");
  name.NormalizeSeparators();
  gDevResourceBaseDir = ToUTF8(name.GetFullPath());
}

std::string GetDevResourcePath(const std::string& name) { return gDevResourceBaseDir + "../../../" + name; }

int& ConsoleSkinNumber() { return gConsoleSkinNumber; }

std::string GetSkinPngDir() {
  return GetDevResourcePath("") + "skins/" + static_cast<char>('0' + gConsoleSkinNumber) + "/png/";
}

// Kept for the run: the script editors draw with it after the window has gone.
TFreetypeFont& ConsoleFont() {
  static TFreetypeFont* font = new TFreetypeFont;
  return *font;
}

std::string& ConsoleFontPath() {
  static std::string path;
  return path;
}
