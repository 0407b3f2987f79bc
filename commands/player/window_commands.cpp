// The cursor, window, screenshot, system and geometry commands on the SDL window, the renderer
// and the store clients.
#include "commands/player/window_commands.h"

#include <SDL.h>

#include <cmath>
#include <cwctype>

#include "base/filename.h"
#include "base/language.h"
#include "base/log.h"
#include "base/polygon.h"
#include "commands/player/platform_host.h"
#include "commands/player/player_command_hosts.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "platform/store/game_client_sdk.h"

namespace {

// Implements the commands with which a script moves the cursor, changes the window, takes
// screenshots, opens a web page, reads a property or tests a polygon. A call enters through a Lua
// function at the end, which names its command class to RunLuaCommand. Execute copies the
// arguments into the command's fields and ends in Perform, which acts on SDL, the renderer or the
// hosts found through PlayerCommandHosts. Some checks, such as the brightness range, are made in
// Execute alone, so Perform relies on them. A command with a value for the script sets result
// first and then calls PushResult.
enum TPropertyCode {
  kPlatform,
  kSteamInitialized,
  kGalaxyInitialized,
  kGalaxyReady,
  kSystemLanguage,
  kSystemLanguageCode,
  kDisplayResolution
};
// Indexed by TPropertyCode, so both lists must keep the same order: "galaxy_ready" is at index 3,
// the value of kGalaxyReady. CmdGetProperty::Execute searches up to kDisplayResolution, which
// therefore has to stay the last code.
const wchar_t* const kPropertyKeys[] = {L"platform",        L"steam_initialized",    L"galaxy_initialized",
                                        L"galaxy_ready",    L"system_language",      L"system_language_code",
                                        L"display_resolution"};
constexpr int kUnknownLanguage = 1;
// In percent of normal brightness: 200 becomes the SDL value 2.0.
constexpr int32_t kMaxBrightness = 200;

// The text goes in as an argument and not as the format, so a percent sign in a script's path is
// printed as it is.
void LogError(const TString& text) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", text.c_str());
}

void LogWarning(const TString& text) {
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", text.c_str());
}

// Null when there is no argument at this zero-based position; the callers then leave the field at
// its value.
TCommandValue* Argument(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value : nullptr;
}

// Drawable pixels per window unit, taken from the widths alone: a window 1440 wide with a drawable
// of 2880 gives 2.0. Without a window, or with a zero width, it is 1.0, so a caller can divide by
// it.
float PixelRatio() {
  int width = 0, height = 0, drawable = 0;
  if (!MainWindow) return 1.0f;
  SDL_GetWindowSize(MainWindow, &width, &height);
  SDL_GL_GetDrawableSize(MainWindow, &drawable, &height);
  return width > 0 && drawable > 0 ? static_cast<float>(drawable) / static_cast<float>(width) : 1.0f;
}

// The text after the last '.', or the whole name without one.
bool HasPngExtension(const TString& path) {
  // The directories are cut off first, so a dot in a folder name does not count: "shots.v2/image"
  // has no png extension, while "shots/Title.PNG" has one.
  const size_t slash = path.find_last_of(L'/');
  const TString name = slash == TString::npos ? path : TString(path.substr(slash + 1));
  const size_t dot = name.find_last_of(L'.');
  TString extension = dot == TString::npos ? name : TString(name.substr(dot + 1));
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return extension == L"png";
}

// Screenshots stay inside the data directory: a script's path names no file outside it.
bool ResolveScreenshotPath(TPlatformCommandHost* host, const wxFileName& path, TString& resolved) {
  if (path.IsAbsolute()) return false;
  for (const TString& part : wxFileName(path).GetDirs())
    if (part == L"..") return false;
  // The last component is not among the directories, so a path that ends in ".." needs its own
  // test.
  if (path.GetFullName() == L".." || !host) return false;
  resolved = host->GetDataDirectory() + path;
  return true;
}

// Either the language's code or its name; an unknown language gives the same word for both.
TString LanguageProperty(bool code) {
  const int id = GetPreferredLanguage();
  if (id == kUnknownLanguage) return L"unknown";
  return code ? GetLanguageCode(id) : GetLanguageName(id);
}

}  // namespace

bool GameToWindowPoint(const TPoint& position, TSize game, const TRect& viewport, float pixelRatio, TPoint& out) {
  // Written as a negation so that a ratio that is not a number is refused too.
  if (game.width <= 0 || game.height <= 0 || !(pixelRatio > 0)) return false;
  // The product is formed in double, which avoids integer overflow. Example: x 201 in a game 1280
  // wide, with a viewport 1920 wide at offset 100, gives 301.5, cut to 301, then 401; a pixel
  // ratio of 2 makes it 200.5, and the window point is 200.
  const double x = std::trunc(static_cast<double>(viewport.width) * position.x / game.width) + viewport.x;
  const double y = std::trunc(static_cast<double>(viewport.height) * position.y / game.height) + viewport.y;
  out = TPoint(static_cast<int>(static_cast<float>(x) / pixelRatio), static_cast<int>(static_cast<float>(y) / pixelRatio));
  return true;
}

bool CmdGetCursorPos::Execute() { return Perform(); }

bool CmdGetCursorPos::Perform() {
  TPlatformCommandHost* host = PlayerCommandHosts(arguments).platform;
  // Without a host the script still gets a point, (0, 0).
  result.SetPoint(host ? host->GetCursorPosition() : TPoint(0, 0));
  PushResult();
  return true;
}

bool CmdSetCursorPos::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) position = value->GetPoint();
  return Perform();
}

bool CmdSetCursorPos::Perform() {
  TPlatformCommandHost* host = PlayerCommandHosts(arguments).platform;
  TPoint point;
  // A zero resolution or viewport has no point to warp to.
  if (!host || !gRenderer || !MainWindow ||
      !GameToWindowPoint(position, host->GetGameResolution(), gRenderer->GetViewport(), PixelRatio(), point))
    return true;
  SDL_WarpMouseInWindow(MainWindow, point.x, point.y);
  // A motion event with the same window coordinates is queued as well, so that code driven by
  // events learns of the new position. SDL copies the event, so the local variable may go.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = point.x;
  motion.motion.y = point.y;
  SDL_PushEvent(&motion);
  return true;
}

bool CmdCreateScreenshot::Execute() {
  saveTo = false;
  if (const TCommandValue* value = Argument(arguments, 0)) {
    saveTo = true;
    wxFileName given(value->GetString());
    given.NormalizeSeparators();
    // Separators are normalised before this test, because it looks at the single directories. On
    // success the member path holds the resolved name, which Perform uses.
    if (given.empty() || !ResolveScreenshotPath(PlayerCommandHosts(arguments).platform, given, path)) {
      LogError(TString(L"'") + given + L"' is not a valid path.");
      return false;
    }
    if (!HasPngExtension(given)) {
      LogError(L"Screenshot can only be saved to a file with .png file extension.");
      return false;
    }
  }
  const TCommandValue* flag = arguments.FindFlag(L"clr");
  // The presence of the flag is enough for the refusal, even if its value is false. This comes
  // before Perform, so a refused call neither saves nor clears anything.
  if (flag && saveTo) {
    LogError(L"When the flag 'clear' is specified the 'saveTo' Parameter is not allowed.");
    return false;
  }
  clear = flag && flag->GetBool();
  return Perform();
}

bool CmdCreateScreenshot::Perform() {
  TPlatformCommandHost* host = PlayerCommandHosts(arguments).platform;
  // Only saving reports a failure to the caller; capturing and releasing succeed even without a
  // host.
  if (saveTo) return host && host->SaveScreenshot(path);
  if (!host) return true;
  if (clear) host->ReleaseScreenshot();
  else host->CaptureScreenshot();
  return true;
}

bool CmdSetWindowTitle::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) title = value->GetString();
  return Perform();
}

bool CmdSetWindowTitle::Perform() {
  // An empty title leaves the window's present one. SDL expects UTF-8, and the converted text
  // lives until the call has returned.
  if (!title.empty() && MainWindow) SDL_SetWindowTitle(MainWindow, ToUTF8(title).c_str());
  return true;
}

bool CmdGetWindowBrightness::Execute() { return Perform(); }

bool CmdGetWindowBrightness::Perform() {
  // No window counts as normal brightness, so the script gets 100.
  const float current = MainWindow ? SDL_GetWindowBrightness(MainWindow) : 1.0f;
  brightness = static_cast<int32_t>(current * 100.0f);
  result.SetInt(brightness);
  PushResult();
  return true;
}

bool CmdSetWindowBrightness::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) brightness = value->GetInt();
  // The unsigned cast tests both ends at once: -1 turns into 4294967295 and is refused like 201,
  // while 0 and 200 pass.
  if (static_cast<uint32_t>(brightness) > kMaxBrightness) {
    LogWarning(L"Window brightness is out of range.");
    return false;
  }
  return Perform();
}

bool CmdSetWindowBrightness::Perform() {
  const float wanted = static_cast<float>(brightness) * 0.01f;
  if (!MainWindow) return false;
  // A value already in force succeeds without another SDL call: 100 becomes 1.0 and matches a
  // window at normal brightness.
  if (wanted == SDL_GetWindowBrightness(MainWindow)) return true;
  if (SDL_SetWindowBrightness(MainWindow, wanted) == 0) return true;
  if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Unable to set brightness: %s", SDL_GetError());
  return false;
}

bool CmdToggleWindowMode::Execute() { return Perform(); }

bool CmdToggleWindowMode::Perform() {
  if (gRenderer) gRenderer->ToggleFullscreen();
  return true;
}

bool CmdGetWindowMode::Execute() { return Perform(); }

bool CmdGetWindowMode::Perform() {
  // Without a renderer the answer is false, the same as for windowed mode.
  result.SetBool(gRenderer && gRenderer->IsWindowFullscreen());
  PushResult();
  return true;
}

bool CmdSetWindowSize::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) size = value->GetPoint();
  return Perform();
}

// In full screen the size stays, and the call still succeeds.
bool CmdSetWindowSize::Perform() {
  if (gRenderer) gRenderer->SetWindowSize(size.x, size.y);
  return true;
}

bool CmdStartDefaultBrowser::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) address = value->GetString();
  return Perform();
}

namespace {

// The desktop's handler opens whatever it is given, a local file or a launcher among them: a
// game may only hand it a web page.
bool IsWebAddress(const TString& address) {
  TString lower = address;
  lower.MakeLower();
  return lower.StartsWith(L"http://") || lower.StartsWith(L"https://");
}

}  // namespace

bool CmdStartDefaultBrowser::Perform() {
  if (!IsWebAddress(address)) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"startDefaultBrowser: refused '%s': a game may open web pages only", address.c_str());
    // A refusal is an ordinary result: the script gets false, and the command itself succeeds.
    result.SetBool(false);
    PushResult();
    return true;
  }
  bool shown = false;
  const TPlayerCommandHosts& hosts = PlayerCommandHosts(arguments);
  if (TSteamSDK* steam = FindInitializedSteam(hosts.stores)) shown = steam->ShowOverlayWebPage(address);
  if (TGalaxySDK* galaxy = FindAvailableGalaxy(hosts.stores)) shown = galaxy->ShowOverlayWebPage(address);
  TPlatformCommandHost* host = hosts.platform;
  // The host's browser is asked only if shown is false after the store overlays were tried, since
  // the || stops at a true value.
  result.SetBool(shown || (host && host->OpenURL(ToUTF8(address))));
  PushResult();
  return true;
}

bool CmdGetProperty::Execute() {
  const TCommandValue* value = Argument(arguments, 0);
  const TString key = value ? value->GetString() : TString();
  // The counter is the member code, so at a match it already holds what Perform switches on.
  // Without a match it ends one past the last key, and Perform is not reached.
  for (code = 0; code <= kDisplayResolution; ++code)
    if (key == kPropertyKeys[code]) return Perform();
  LogWarning(TString(L"Unsupported property '") + key + L"'.");
  return false;
}

bool CmdGetProperty::Perform() {
  TGameClientSDK* clients = PlayerCommandHosts(arguments).stores;
  TGalaxySDK* galaxy = FindAvailableGalaxy(clients);
  switch (code) {
    case kPlatform: result.SetString(L"ios"); break;
    case kSteamInitialized: result.SetBool(FindInitializedSteam(clients) != nullptr); break;
    // This and the next case differ only in the argument to IsReady; with no available client both
    // give false.
    case kGalaxyInitialized: result.SetBool(galaxy && galaxy->IsReady(false)); break;
    case kGalaxyReady: result.SetBool(galaxy && galaxy->IsReady(true)); break;
    case kSystemLanguage: result.SetString(LanguageProperty(false)); break;
    case kSystemLanguageCode: result.SetString(LanguageProperty(true)); break;
    // Stands for kDisplayResolution. The result is the renderer's viewport as a rectangle, or a
    // default one without a renderer.
    default: result.SetRect(gRenderer ? gRenderer->GetViewport() : TRect()); break;
  }
  PushResult();
  return true;
}

bool CmdReplaceGame::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) path = value->GetPath();
  return Perform();
}

bool CmdReplaceGame::Perform() {
  // A copy is normalised, and the member path keeps the script's spelling.
  wxFileName normalised(path);
  normalised.NormalizeSeparators();
  TPlatformCommandHost* host = PlayerCommandHosts(arguments).platform;
  return host && host->ReplaceGame(normalised);
}

bool CmdIsPointInsidePolygon::Execute() {
  if (const TCommandValue* value = Argument(arguments, 0)) point = value->GetPoint();
  if (const TCommandValue* value = Argument(arguments, 1)) polygon = value->GetPointList();
  return Perform();
}

bool CmdIsPointInsidePolygon::Perform() {
  // Fewer than three points enclose no area, so they give false without a call to PolygonContains;
  // a missing polygon argument ends here too.
  result.SetBool(polygon.size() >= 3 && PolygonContains(point, polygon));
  PushResult();
  return true;
}

// In each of these functions the string is the command's name as the table in
// window_command_docs.cpp spells it; keep the two equal when renaming.
int LuaGetCursorPos(lua_State* L) { return RunLuaCommand<CmdGetCursorPos>(L, "getCursorPos"); }
int LuaSetCursorPos(lua_State* L) { return RunLuaCommand<CmdSetCursorPos>(L, "setCursorPos"); }
int LuaCreateScreenshot(lua_State* L) { return RunLuaCommand<CmdCreateScreenshot>(L, "createScreenshot"); }
int LuaStartDefaultBrowser(lua_State* L) { return RunLuaCommand<CmdStartDefaultBrowser>(L, "startDefaultBrowser"); }
int LuaGetProperty(lua_State* L) { return RunLuaCommand<CmdGetProperty>(L, "getProperty"); }
int LuaSetWindowTitle(lua_State* L) { return RunLuaCommand<CmdSetWindowTitle>(L, "setWindowTitle"); }
int LuaGetWindowBrightness(lua_State* L) { return RunLuaCommand<CmdGetWindowBrightness>(L, "getWindowBrightness"); }
int LuaSetWindowBrightness(lua_State* L) { return RunLuaCommand<CmdSetWindowBrightness>(L, "setWindowBrightness"); }
int LuaReplaceGame(lua_State* L) { return RunLuaCommand<CmdReplaceGame>(L, "replaceGame"); }
int LuaIsPointInsidePolygon(lua_State* L) { return RunLuaCommand<CmdIsPointInsidePolygon>(L, "isPointInsidePolygon"); }
int LuaToggleWindowMode(lua_State* L) { return RunLuaCommand<CmdToggleWindowMode>(L, "toggleWindowMode"); }
int LuaGetWindowMode(lua_State* L) { return RunLuaCommand<CmdGetWindowMode>(L, "getWindowMode"); }
int LuaSetWindowSize(lua_State* L) { return RunLuaCommand<CmdSetWindowSize>(L, "setWindowSize"); }
