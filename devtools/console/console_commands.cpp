// Running a parsed console line: the dispatch by command and keyword, the messages, the help,
// the console's own appearance and the trace switches.
#include "devtools/console/console.h"

#include "actions/animation/animation_console.h"
#include "devtools/console/console_host.h"
#include "devtools/console/trace_flags.h"

#include <algorithm>
#include <cstdint>

namespace {

// Acts on the fields the parser fills, so Parse must have run on the current line before Execute.
// Execute picks a group by command, group methods such as ExecSet pick a handler by keyword, and
// the handler checks valueText, switchValue or traceKind before it changes anything. Results and
// errors go through Write into outputLines, which Execute empties first and may wrap last. The
// appearance settings are plain members that the drawing reads afresh, so a change needs no
// further call unless it alters the line height, as a font does.
struct TColourName {
  const wchar_t* name;
  uint32_t colour;
};
// Red is the low byte, so RED is 0x0000FF and BLUE 0xFF0000. A name added here is understood at
// once, but the pop-up offers it only when it is also in kColours in console_completions.cpp.
constexpr TColourName kColourNames[] = {
    {L"BLACK", 0x000000},    {L"BLUE", 0xFF0000},    {L"CYAN", 0xFFFF00},   {L"GRAY", 0xC0C0C0},
    {L"GREEN", 0x00FF00},    {L"DARKBLUE", 0x800000}, {L"DARKGREEN", 0x008000}, {L"DARKRED", 0x000080},
    {L"PURPLE", 0x800080},   {L"RED", 0x0000FF},     {L"WHITE", 0xFFFFFF},  {L"YELLOW", 0x00FFFF},
};

// An empty entry is an empty line.
constexpr const wchar_t* kHelpLines[] = {
    L"ADD ITEM item",
    L"",
    L"CHANGE CHARACTER character",
    L"CHANGE SCENE scene [object]",
    L"",
    L"CLEAR LOG",
    L"CLEAR TRACE [ANIMATION|ACTION]",
    L"",
    L"EXEC <Scripting-Command>",
    L"",
    L"PRINT ACTIONS",
    L"PRINT ANIMATIONS",
    L"PRINT CACHE",
    L"PRINT CHARACTERS",
    L"PRINT CONDITIONS",
    L"PRINT LOG",
    L"PRINT PRELOADEDANIMATIONS",
    L"PRINT SCENES",
    L"PRINT SOUNDS",
    L"PRINT TEXTURES",
    L"PRINT VALUES",
    L"",
    L"REMOVE ITEM item",
    L"REMOVE ACTION [action|actionId]",
    L"REMOVE ANIMATION [animation|animationId]",
    L"",
    L"SET CONDITION condition [TRUE|FALSE]",
    L"SET VALUE value number",
    L"SET CURRENTCHARACTER character",
    L"SET CHARACTERTOOBJECT character object",
    L"SET CHARACTERTOSCENE character scene",
    L"SET CHARACTERTOSCENEOBJECT character scene object",
    L"SET OUTFIT character outfit",
    L"SET TRACE [ANIMATION|ACTION] [ON|OFF]",
    L"SET CONSOLEALPHA alpha",
    L"SET CONSOLEFONT fontnr",
    L"SET CONSOLEBGCOLOR color",
    L"SET CONSOLEBGALPHA alpha",
    L"SET CONSOLECOMMANDBGCOLOR color",
    L"SET CONSOLECOMMANDBGALPHA alpha",
    L"SET CONSOLETEXTWRAP [ON|OFF]",
    L"",
    L"SHOW ANIMATIONDETAILS [ON|OFF]",
    L"SHOW OBJECTANIMATION object animation",
    L"SHOW CHARACTERANIMATION character animation",
    L"SHOW SCENE scene",
    L"SHOW CHARACTER character",
    L"SHOW TEXTURES [ON|OFF]",
    L"",
};

// The trace kinds ALL, PICTURE, ANIMATION and ACTION in their parser order.
constexpr int kTraceBits[] = {kTraceAll, kTracePictures, kTraceAnimations, kTraceActions};

// A decimal number; text that is none reads as 0.
long NumberOf(const TString& text) {
  long value = 0;
  return text.ToLong(&value) ? value : 0;
}

// Names are tried first, then the word is read as hexadecimal RRGGBB. A word that is neither gives
// 0, which is black, and no error is reported.
uint32_t ColourOf(const TString& word) {
  uint32_t colour = 0;
  if (ParseConsoleColorName(word, colour)) return colour;
  long value = 0;
  if (!word.ToLong(&value, 16)) value = 0;
  // Digits above the lowest six are dropped, so 1FF8000 counts as FF8000. The next line then swaps
  // the outer bytes, because colours are kept as 0xBBGGRR: FF8000 becomes 0x0080FF, with green
  // staying in the middle.
  const auto rgb = static_cast<uint32_t>(value) & 0xFFFFFF;
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

}  // namespace

// On a miss colour is left untouched, so callers must look at the result or preset the variable.
bool ParseConsoleColorName(const TString& word, uint32_t& colour) {
  for (const TColourName& entry : kColourNames) {
    if (word.CmpNoCase(entry.name) != 0) continue;
    colour = entry.colour;
    return true;
  }
  return false;
}

TString AnimationMemoryText(const std::vector<TGAnimation*>& running) {
  const int64_t bytes = GetAnimationsGraphicsMemory(running);
  TString text = L"Total size of all active animations in graphics memory: ";
  // The limits are decimal but the divisors binary, and the division truncates: 9999 prints as
  // 9999 Bytes, 10000 as 9 KB, 9999999 as 9765 KB and 10000000 as 9 MB. At least one significant
  // digit therefore remains after each change of unit.
  if (bytes <= 9999) return text + TString::Format(L"%lld Bytes", static_cast<long long>(bytes));
  if (bytes <= 9999999) return text + TString::Format(L"%lld KB", static_cast<long long>(bytes / 1024));
  return text + TString::Format(L"%lld MB", static_cast<long long>(bytes / 1048576));
}

void TConsole::ReportObjectNotFound(const TString& name) { Write(TString::Format(L"Object %s Not Found", name.c_str())); }

void TConsole::Execute() {
  outputLines.clear();
  // Without this the new output would open at the page reached in the old one.
  outputPage = 0;
  // Surplus words stop the line before the dispatch, so no command runs on just a part of what was
  // typed.
  if (tooManyArguments) {
    ReportTooManyArguments();
  } else {
    switch (command) {
      case ccChange: ExecChange(); break;
      case ccSet: ExecSet(); break;
      case ccPrint: ExecPrint(); break;
      case ccShow: ExecShow(); break;
      case ccClear: ExecClear(); break;
      case ccAdd: ExecAdd(); break;
      case ccRemove: ExecRemove(); break;
      case ccExec: ExecLua(); break;
      case ccHelp: ExecHelp(); break;
      case ccLoad:
      case ccSave: ExecLoadSave(); break;
      // ccNone and ccUnknown both end here, as does any command added to the enum without a case.
      default: ReportInvalidCommand(); break;
    }
  }
  // Comes last because it works on the finished lines, whichever method wrote them. They are
  // broken this once and not reflowed later.
  if (wrapLines) WrapOutput();
}

void TConsole::WrapOutput() {
  TConsoleCanvas& canvas = host_.GetCanvas();
  // Must come before BreakLines, which has to measure with the font the output page is drawn in.
  // The page starts its text at marginX, so the width left to a line is the screen less that one
  // margin.
  canvas.SelectFont(fontIndex);
  canvas.BreakLines(outputLines, host_.GetScreenSize().width - marginX);
}

void TConsole::ExecHelp() {
  for (const wchar_t* text : kHelpLines) Write(text);
}

void TConsole::ExecChange() {
  if (keyword == ckCharacter) ExecChangeCharacter();
  else if (keyword == ckScene) ExecChangeScene();
  else ReportInvalidArgument();
}

void TConsole::ExecSet() {
  switch (keyword) {
    // SET and CHANGE share this method, so a change to it affects both commands.
    case ckCharacter: ExecChangeCharacter(); break;
    case ckCondition: ExecSetCondition(); break;
    case ckValue: ExecSetValue(); break;
    case ckCharacterToObject: ExecSetCharacterToObject(); break;
    case ckCharacterToScene: ExecSetCharacterToScene(); break;
    case ckCharacterToSceneObject: ExecSetCharacterToSceneObject(); break;
    case ckOutfit: ExecSetOutfit(); break;
    case ckTrace: ExecSetTrace(); break;
    case ckConsoleAlpha:
    case ckConsoleFont:
    case ckConsoleBgColor:
    case ckConsoleBgAlpha:
    case ckConsoleCommandBgColor:
    case ckConsoleCommandBgAlpha:
    case ckConsoleTextWrap: ExecSetAppearance(); break;
    default: ReportInvalidArgument(); break;
  }
}

// A setting that is accepted writes no line, so the output stays empty; only a refusal is
// reported. valueText that is no number arrives as 0, which the font and the text alpha refuse and
// the two background alphas accept.
void TConsole::ExecSetAppearance() {
  const long n = NumberOf(valueText);
  // Takes whole percents from lowest to 100 and stores a fraction, so 60 becomes 0.6. A value
  // outside the range leaves the old alpha in place.
  auto percent = [&](float& alpha, long lowest) {
    if (n < lowest || n > 100) ReportInvalidValue();
    else alpha = static_cast<float>(n) / 100.0f;
  };
  switch (keyword) {
    // The floor of 10 keeps the prompt, the typed line and the output from being made invisible,
    // since they share textAlpha. The backgrounds may go down to 0.
    case ckConsoleAlpha: percent(textAlpha, 10); break;
    case ckConsoleBgAlpha: percent(backgroundAlpha, 0); break;
    case ckConsoleCommandBgAlpha: percent(commandBackgroundAlpha, 0); break;
    case ckConsoleFont:
      if (n < 1 || n > host_.GetCanvas().GetFontCount()) {
        ReportInvalidValue();
        break;
      }
      // Fonts are numbered from 1 for the user and from 0 inside, so SET CONSOLEFONT 1 selects
      // index 0. maxRows is worked out again because the new font may have another line height.
      fontIndex = static_cast<int>(n - 1);
      ComputeMaxRows();
      break;
    case ckConsoleBgColor: backgroundColour = ColourOf(valueText); break;
    case ckConsoleCommandBgColor: commandBackgroundColour = ColourOf(valueText); break;
    case ckConsoleTextWrap:
      // TRUE and FALSE are switch words too, but are refused here along with a missing word.
      if (switchValue == kSwitchOn) wrapLines = true;
      else if (switchValue == kSwitchOff) wrapLines = false;
      else ReportInvalidArgument();
      break;
    default: break;
  }
}

void TConsole::ExecSetTrace() {
  // Tested before traceKind because ExecClearTrace makes that check itself; SET TRACE ... OFF and
  // CLEAR TRACE thus give the same messages.
  if (switchValue == kSwitchOff) {
    ExecClearTrace();
    return;
  }
  // The range check guards the index below: traceKind may be 0 or -1, and either would read before
  // the start of kTraceBits.
  if (switchValue != kSwitchOn || traceKind < 1 || traceKind > 4) {
    ReportInvalidArgument();
    return;
  }
  // Adds to the flags already set, so several kinds can be on together. ANIMATION is kind 3 and
  // takes kTraceBits[2], which is kTraceAnimations.
  SetTraceFlags(GetTraceFlags() | kTraceBits[traceKind - 1]);
  Write(L"Trace Added");
}

void TConsole::ExecClearTrace() {
  if (traceKind < 1 || traceKind > 4) {
    ReportInvalidArgument();
    return;
  }
  // Takes away just the bits of this kind and leaves the others as they were.
  SetTraceFlags(GetTraceFlags() & ~kTraceBits[traceKind - 1]);
  Write(L"Trace Cleared");
}

void TConsole::ExecClear() {
  if (keyword == ckLog) ExecClearLog();
  else if (keyword == ckTrace) ExecClearTrace();
  else ReportInvalidArgument();
}
