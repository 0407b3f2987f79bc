// The syntaxes and documentation of the cursor, window, screenshot and system commands.
#include "commands/player/player_commands.h"
#include "commands/player/window_commands.h"

namespace {

constexpr wchar_t kPropertyText[] =
    L"The requested property to retrieve. Currently supported properties: \"platform\" (\"win\"/\"mac\"),\n"
    L"\"steam_initialized\" (true/false depending if the steam_api was loaded and client is connected, false if "
    L"the operation failed),\n\"galaxy_initialized\" (true/false depending if the gog galaxy_api was loaded, false "
    L"if the operation failed),\n\"galaxy_ready\" (true/false depending if the gog galaxy_api was loaded, "
    L"initialisized and was ready for requests (like set and get achievements. False if false if not ready "
    L"yet),\n\"system_language\" Returns English name of system language or \"unknown\" if language could not be "
    L"retrieved.\"display_resolution\" Returns the display resolution as point.";

constexpr wchar_t kScreenshotPathText[] =
    L"If specified the screenshot will be saved to the given path. Otherwise the screenshot will be used for the "
    L"next savegame(s), as long as a new screenshot is created or the current screenshot is cleared. If a "
    L"screenshot for a savegame was created before it will be overwritten by the new screenshot.";

void Start(TCommandSyntax& syntax, const wchar_t* version, const wchar_t* description) {
  syntax.SetVersion(version);
  syntax.description = description;
}

void Argument(TCommandSyntax& syntax, TCommandValueKind kind, bool mandatory, const wchar_t* name,
              const wchar_t* description) {
  syntax.AddArgument(kind, mandatory);
  syntax.DocumentArgument(name, description);
}

}  // namespace

void DefineGetCursorPosSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"3.3", L"Returns the current absolute cursor position.");
  syntax.AddReturnValue(L"pos", L"Table with x and y values containing cursor position.");
  syntax.AddExample(L"", L"local curPos = getCursorPos()\nif curPos.x == 200 and curPos.y == 400 then\n-- do "
                         L"some action\nend");
  syntax.SetName(L"getCursorPos", kPlayerCommandGroup);
}

void DefineSetCursorPosSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"3.3", L"Sets the absolute cursor position.");
  Argument(syntax, cvPoint, true, L"pos", L"The position where the cursor will be set to.");
  syntax.AddExample(L"", L"setCursorPos({x=240,y=480})");
  syntax.AddExample(L"", L"local cPos = {x=240,y=480}\nsetCursorPos(cPos)");
  syntax.SetName(L"setCursorPos", kPlayerCommandGroup);
}

void DefineCreateScreenshotSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"3.7", L"Creates a new screenshot which is either used for a savegame or stored to a file.");
  Argument(syntax, cvString, false, L"saveTo", kScreenshotPathText);
  syntax.AddFlag(L"clr", L"clear", cvBool, false);
  syntax.DocumentFlag(L"clr",
                      L"If true the screenshot will be cleared. Default value is false. If the screenshot is cleared "
                      L"it will be generated automatically by the engine again, everytime the scene is changed from "
                      L"a playable scene to a menu.",
                      L"", L"");
  syntax.AddExample(L"basic save screenshot (if a file with the same name exists it will be automatically "
                    L"overwritten)",
                    L"-- save to \"screenshots\" folder as \"filename.png\"\ncreateScreenshot(\"screenshots/"
                    L"filename.png\")\n");
  syntax.AddExample(L"save screenshot with both file name + time stamp",
                    L"on (key_input) {\n  script {\n    local time = os.date(\"%Y-%m-%d_%Hh-%Mm-%Ss\")\n    "
                    L"createScreenshot(\"screenshots/filename_\" .. time .. \".png\")\n  }\n}");
  syntax.SetName(L"createScreenshot", kPlayerCommandGroup);
}

void DefineStartDefaultBrowserSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.3", L"Open an url in user's default browser or in the steam overlay (if active).");
  Argument(syntax, cvString, true, L"Url", L"The url which should be opened");
  syntax.AddReturnValue(L"status", L"True if browser was successfully launched, false otherwise.");
  syntax.AddExample(L"launch default browser & open included link, if browser is already running then open link in "
                    L"a new tab",
                    L"startDefaultBrowser(\"https://www.example.com\")\n\nif startDefaultBrowser(\"customURL://\") "
                    L"then\n  -- the custom address scheme is known\nend");
  syntax.SetName(L"startDefaultBrowser", kPlayerCommandGroup);
}

void DefineGetPropertySyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.2", L"Return the requested property.");
  Argument(syntax, cvString, true, L"property", kPropertyText);
  syntax.AddReturnValue(L"property", L"requested property value.");
  syntax.AddExample(L"\"platform\"", L"local platform = getProperty(\"platform\")\nif platform == \"win\" then\n  "
                                     L"Conditions[\"win\"].ConditionValue = true\nelseif platform == \"mac\" then\n  "
                                     L"Conditions[\"mac\"].ConditionValue = true\nend");
  syntax.AddExample(L"\"steam_initialized\"",
                    L"Conditions[\"steam\"].ConditionValue = getProperty(\"steam_initialized\")");
  syntax.AddExample(L"\"galaxy_initialized\"",
                    L"Conditions[\"galaxy\"].ConditionValue = getProperty(\"galaxy_initialized\")");
  syntax.AddExample(L"\"galaxy_ready\"", L"Conditions[\"galaxy_ready\"].ConditionValue = getProperty(\"galaxy_ready\")");
  syntax.AddExample(L"\"system_language\"",
                    L"local lang = getProperty(\"system_language\")\nif lang == \"English\" then\n  "
                    L"game.StandardLanguage = Languages[\"English\"]\nelseif lang == \"German\" then\n  "
                    L"game.StandardLanguage = Languages[\"German\"]\nend");
  syntax.AddExample(L"\"display_resolution\"",
                    L"local res = getProperty(\"display_resolution\")\nlocal text = res.width .. \"x\" .. "
                    L"res.height\nif text == \"1920x1080\" then\n  -- full HD\nelseif text == \"1280x720\" then\n  -- "
                    L"HD\nend");
  syntax.SetName(L"getProperty", kPlayerCommandGroup);
}

void DefineSetWindowTitleSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.0", L"Sets the window title.");
  Argument(syntax, cvString, true, L"WindowTitle", L"Title bar name of display window.");
  syntax.AddExample(L"basic set window title command", L"setWindowTitle(\"my new game title\")");
  syntax.AddExample(L"set window title based on current users system language",
                    L"sysLang = getProperty(\"system_language\")\nif sysLang == \"English\" then\n  "
                    L"setWindowTitle(\"my demogame\")\nelseif sysLang == \"German\" then\n  setWindowTitle(\"mein "
                    L"Demospiel\")\nend");
  syntax.SetName(L"setWindowTitle", kPlayerCommandGroup);
}

void DefineGetWindowBrightnessSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.0",
        L"Returns the brightness (gamma) for the window.\n\nNote: 0 is completely dark and 100 is normal brightness.");
  syntax.SetName(L"getWindowBrightness", kPlayerCommandGroup);
}

void DefineSetWindowBrightnessSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.0", L"Sets the brightness (gamma) for the window.");
  Argument(syntax, cvInt, true, L"Brightness",
           L"The brightness (gamma) value. 0 is completely dark and 100 is normal brightness.\n\nReturns false if "
           L"not supported otherwise true.");
  syntax.AddExample(L"basic set brightness command", L"setWindowBrightness(100)");
  syntax.SetName(L"setWindowBrightness", kPlayerCommandGroup);
}

void DefineReplaceGameSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.0", L"Replaces the game with a file relative from the current file.");
  Argument(syntax, cvPath, true, L"path", L"Relative filename of game file.");
  syntax.AddExample(L"", L"replaceGame(\"othergame.qel\")");
  syntax.SetName(L"replaceGame", kPlayerCommandGroup);
}

void DefineIsPointInsidePolygonSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.2", L"Tests if a point is inside polygon.");
  Argument(syntax, cvPoint, true, L"point", L"");
  Argument(syntax, cvPointList, true, L"polygon",
           L"A single polygon. Bear in mind that a field containing multiple polygons (e.g. a way border or object "
           L"polygon) must first be split into single polygons and tested separately.");
  syntax.AddExample(L"Test if the current position of an active 'cloud' animation is inside the polygon of a "
                    L"'window' object on the current scene and store the result in a global variable",
                    L"local anim = ActiveAnimations['Cloud']\nlocal polygon = "
                    L"game.GameCurrentScene.SceneObjects['Window'].ObjectPolygon\ncloudVisible = "
                    L"isPointInsidePolygon(anim.AnimationCurrentPosition, polygon)");
  syntax.SetName(L"isPointInsidePolygon", kPlayerCommandGroup);
}

void DefineToggleWindowModeSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.1", L"Toggle the window mode to fullscreen or windowed.");
  syntax.AddExample(L"basic toggle window mode command", L"toggleWindowMode()");
  syntax.SetName(L"toggleWindowMode", kPlayerCommandGroup);
}

void DefineGetWindowModeSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.1", L"Returns the window mode (fullscreen or not).\n\nNote: true is fullscreen and false is windowed.");
  syntax.SetName(L"getWindowMode", kPlayerCommandGroup);
}

void DefineSetWindowSizeSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"4.1", L"Sets the size of the window.");
  Argument(syntax, cvPoint, true, L"size", L"The size of the window (available in windowed mode).");
  syntax.AddExample(L"", L"setWindowSize({x=640,y=480})");
  syntax.SetName(L"setWindowSize", kPlayerCommandGroup);
}
