// The syntaxes and documentation of the cursor, window, screenshot and system commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Supplies the documentation of these commands as one constant table, which other source files
// read through WindowCommandDocs. Each row gives a command's name, version and description and,
// where they apply, its arguments, flags, return values and examples. Two argument texts too long
// for a row are named constants, defined before the table because its rows refer to them. Nothing
// here runs a command: window_commands.cpp does that, so a changed argument or result there has to
// be carried over to these texts by hand.
constexpr wchar_t kPropertyText[] =
    L"The requested property to retrieve. Currently supported properties: \"platform\" (\"win\"/\"mac\"),\n"
    L"\"steam_initialized\" (true/false depending if the steam_api was loaded and client is connected, false if the "
    L"operation failed),\n\"galaxy_initialized\" (true/false depending if the gog galaxy_api was loaded, false if the "
    L"operation failed),\n\"galaxy_ready\" (true/false depending if the gog galaxy_api was loaded, initialisized and "
    L"was ready for requests (like set and get achievements. False if false if not ready yet),\n\"system_language\" "
    L"Returns English name of system language or \"unknown\" if language could not be retrieved.\"display_resolution\" "
    L"Returns the display resolution as point.";

// Adjacent literals join into one string with nothing between them, so the space that ends a piece
// is what keeps two words apart. The two uses named here match CmdCreateScreenshot: with an
// argument it saves to a file, and without one the host captures a picture or, with the flag set,
// releases it. The path that a script gives is relative: ResolveScreenshotPath refuses an absolute
// one and a ".." directory, then puts the rest below the host's data directory, so
// screenshots/filename.png lands in the screenshots folder there.
constexpr wchar_t kScreenshotPathText[] =
    L"If specified the screenshot will be saved to the given path. Otherwise the screenshot will be used for the next "
    L"savegame(s), as long as a new screenshot is created or the current screenshot is cleared. If a screenshot for a "
    L"savegame was created before it will be overwritten by the new screenshot.";

// The designated initialisers must stand in the order in which TCommandDoc declares its members,
// and a member left out keeps its default, so getCursorPos simply has no arguments. Argument rows
// follow the position that the command reads: isPointInsidePolygon lists point first and polygon
// second, as its Execute fetches them with 0 and 1. The bool tells whether the script has to give
// the argument; it is false for saveTo, which may be absent. A flag row starts with the short
// name, and clr is the one that CmdCreateScreenshot looks up.
const TCommandDoc kWindowCommandDocs[] = {
    {.name = L"getCursorPos",
     .version = L"3.3",
     .description = L"Returns the current absolute cursor position.",
     .returnValues = {{L"pos", L"Table with x and y values containing cursor position."}},
     .examples = {{L"",
                   L"local curPos = getCursorPos()\nif curPos.x == 200 and curPos.y == 400 then\n-- do some action\n"
                   L"end"}}},
    {.name = L"setCursorPos",
     .version = L"3.3",
     .description = L"Sets the absolute cursor position.",
     .arguments = {{cvPoint, true, L"pos", L"The position where the cursor will be set to."}},
     .examples = {{L"", L"setCursorPos({x=240,y=480})"}, {L"", L"local cPos = {x=240,y=480}\nsetCursorPos(cPos)"}}},
    {.name = L"createScreenshot",
     .version = L"3.7",
     .description = L"Creates a new screenshot which is either used for a savegame or stored to a file.",
     .arguments = {{cvString, false, L"saveTo", kScreenshotPathText}},
     .flags = {{L"clr", L"clear", cvBool, false,
                L"If true the screenshot will be cleared. Default value is false. If the screenshot is cleared it will "
                L"be generated automatically by the engine again, everytime the scene is changed from a playable scene "
                L"to a menu."}},
     .examples = {{L"basic save screenshot (if a file with the same name exists it will be automatically overwritten)",
                   L"-- save to \"screenshots\" folder as \"filename.png\"\n"
                   L"createScreenshot(\"screenshots/filename.png\")\n"},
                  {L"save screenshot with both file name + time stamp",
                   L"on (key_input) {\n  script {\n    local time = os.date(\"%Y-%m-%d_%Hh-%Mm-%Ss\")\n    "
                   L"createScreenshot(\"screenshots/filename_\" .. time .. \".png\")\n  }\n}"}}},
    {.name = L"startDefaultBrowser",
     .version = L"4.3",
     .description = L"Open an url in user's default browser or in the steam overlay (if active).",
     .arguments = {{cvString, true, L"Url", L"The url which should be opened"}},
     .returnValues = {{L"status", L"True if browser was successfully launched, false otherwise."}},
     .examples =
         {{L"launch default browser & open included link, if browser is already running then open link in a "
           L"new tab",
           L"startDefaultBrowser(\"https://www.example.com\")\n\nif startDefaultBrowser(\"customURL://\") then\n"
           L"  -- the custom address scheme is known\nend"}}},
    {.name = L"getProperty",
     .version = L"4.2",
     .description = L"Return the requested property.",
     .arguments = {{cvString, true, L"property", kPropertyText}},
     .returnValues = {{L"property", L"requested property value."}},
     .examples = {{L"\"platform\"",
                   L"local platform = getProperty(\"platform\")\nif platform == \"win\" then\n  "
                   L"Conditions[\"win\"].ConditionValue = true\nelseif platform == \"mac\" then\n  "
                   L"Conditions[\"mac\"].ConditionValue = true\nend"},
                  {L"\"steam_initialized\"",
                   L"Conditions[\"steam\"].ConditionValue = getProperty(\"steam_initialized\")"},
                  {L"\"galaxy_initialized\"",
                   L"Conditions[\"galaxy\"].ConditionValue = getProperty(\"galaxy_initialized\")"},
                  {L"\"galaxy_ready\"", L"Conditions[\"galaxy_ready\"].ConditionValue = getProperty(\"galaxy_ready\")"},
                  {L"\"system_language\"",
                   L"local lang = getProperty(\"system_language\")\nif lang == \"English\" then\n  "
                   L"game.StandardLanguage = Languages[\"English\"]\nelseif lang == \"German\" then\n  "
                   L"game.StandardLanguage = Languages[\"German\"]\nend"},
                  {L"\"display_resolution\"",
                   L"local res = getProperty(\"display_resolution\")\nlocal text = res.width .. \"x\" .. res.height\n"
                   L"if text == \"1920x1080\" then\n  -- full HD\nelseif text == \"1280x720\" then\n  -- HD\nend"}}},
    {.name = L"setWindowTitle",
     .version = L"4.0",
     .description = L"Sets the window title.",
     .arguments = {{cvString, true, L"WindowTitle", L"Title bar name of display window."}},
     .examples = {{L"basic set window title command", L"setWindowTitle(\"my new game title\")"},
                  {L"set window title based on current users system language",
                   L"sysLang = getProperty(\"system_language\")\nif sysLang == \"English\" then\n  setWindowTitle(\"my "
                   L"demogame\")\nelseif sysLang == \"German\" then\n  setWindowTitle(\"mein Demospiel\")\nend"}}},
    {.name = L"getWindowBrightness",
     .version = L"4.0",
     .description =
         L"Returns the brightness (gamma) for the window.\n\nNote: 0 is completely dark and 100 is normal brightness."},
    {.name = L"setWindowBrightness",
     .version = L"4.0",
     .description = L"Sets the brightness (gamma) for the window.",
     .arguments =
         {{cvInt, true, L"Brightness",
           L"The brightness (gamma) value. 0 is completely dark and 100 is normal brightness.\n\nReturns false if not "
           L"supported otherwise true."}},
     .examples = {{L"basic set brightness command", L"setWindowBrightness(100)"}}},
    {.name = L"replaceGame",
     .version = L"4.0",
     .description = L"Replaces the game with a file relative from the current file.",
     .arguments = {{cvPath, true, L"path", L"Relative filename of game file."}},
     .examples = {{L"", L"replaceGame(\"othergame.qel\")"}}},
    {.name = L"isPointInsidePolygon",
     .version = L"4.2",
     .description = L"Tests if a point is inside polygon.",
     .arguments =
         {{cvPoint, true, L"point", L""},
          {cvPointList, true, L"polygon",
           L"A single polygon. Bear in mind that a field containing multiple polygons (e.g. a way border or object "
           L"polygon) must first be split into single polygons and tested separately."}},
     .examples = {{L"Test if the current position of an active 'cloud' animation is inside the polygon of a 'window' "
                   L"object on the current scene and store the result in a global variable",
                   L"local anim = ActiveAnimations['Cloud']\nlocal polygon = "
                   L"game.GameCurrentScene.SceneObjects['Window'].ObjectPolygon\ncloudVisible = "
                   L"isPointInsidePolygon(anim.AnimationCurrentPosition, polygon)"}}},
    {.name = L"toggleWindowMode",
     .version = L"4.1",
     .description = L"Toggle the window mode to fullscreen or windowed.",
     .examples = {{L"basic toggle window mode command", L"toggleWindowMode()"}}},
    {.name = L"getWindowMode",
     .version = L"4.1",
     .description = L"Returns the window mode (fullscreen or not).\n\nNote: true is fullscreen and false is windowed."},
    {.name = L"setWindowSize",
     .version = L"4.1",
     .description = L"Sets the size of the window.",
     .arguments = {{cvPoint, true, L"size", L"The size of the window (available in windowed mode)."}},
     .examples = {{L"", L"setWindowSize({x=640,y=480})"}}},
};

}  // namespace

// Hands out a view and copies no row. The table has static storage, so the span stays valid until
// the program ends, and the caller owns and frees nothing. The length comes from the array's type,
// 13 rows at present, so a new row needs no count to be changed. The table itself sits in the
// unnamed namespace, which makes this function the way to reach it from another source file. Call
// it after start-up: the language sets no general order between the dynamic initialisers of
// different source files.
std::span<const TCommandDoc> WindowCommandDocs() { return kWindowCommandDocs; }
