// The console's keyword language: splitting a line into its command, keyword and arguments,
// the word under the cursor, and the completion state of each word position.
#include "devtools/console/console.h"

#include <algorithm>
#include <iterator>

namespace {

struct TCommandWord {
  const wchar_t* word;
  int command;
};
// Parse compares these without regard to case and walks the whole table, so each word may stand
// here only once; of two equal words the later would win.
constexpr TCommandWord kCommandWords[] = {
    {L"CHANGE", ccChange}, {L"SET", ccSet},   {L"PRINT", ccPrint}, {L"SHOW", ccShow}, {L"CLEAR", ccClear},
    {L"ADD", ccAdd},       {L"REMOVE", ccRemove}, {L"EXEC", ccExec}, {L"HELP", ccHelp}, {L"LOAD", ccLoad},
    {L"SAVE", ccSave},
};

// What the keyword reads after it: a argument, v value, t TRUE or FALSE, o ON or OFF, k a
// trace kind.
struct TKeywordRule {
  // The command is part of the key, because one word can follow several commands: SCENE reads two
  // arguments after CHANGE but one after SHOW.
  int command;
  const wchar_t* word;
  int keyword;
  const char* reads;
};
// Each letter takes its part from the line in order: "at" turns SET CONDITION Door TRUE into
// args[0] = Door and switchValue = kSwitchTrue. The letters a fill args from slot 0, three at
// most, so a row with more of them needs a larger args.
constexpr TKeywordRule kKeywordRules[] = {
    {ccChange, L"CHARACTER", ckCharacter, "a"},
    {ccChange, L"SCENE", ckScene, "aa"},
    {ccSet, L"CONDITION", ckCondition, "at"},
    // The help lists SET CURRENTCHARACTER: it does what CHANGE CHARACTER does.
    {ccSet, L"CURRENTCHARACTER", ckCharacter, "a"},
    {ccSet, L"VALUE", ckValue, "av"},
    {ccSet, L"CHARACTERTOOBJECT", ckCharacterToObject, "aa"},
    {ccSet, L"CHARACTERTOSCENE", ckCharacterToScene, "aa"},
    {ccSet, L"OUTFIT", ckOutfit, "aa"},
    {ccSet, L"CHARACTERTOSCENEOBJECT", ckCharacterToSceneObject, "aaa"},
    {ccSet, L"TRACE", ckTrace, "ko"},
    {ccSet, L"CONSOLEALPHA", ckConsoleAlpha, "v"},
    {ccSet, L"CONSOLEFONT", ckConsoleFont, "v"},
    {ccSet, L"CONSOLEBGCOLOR", ckConsoleBgColor, "v"},
    {ccSet, L"CONSOLEBGALPHA", ckConsoleBgAlpha, "v"},
    {ccSet, L"CONSOLECOMMANDBGCOLOR", ckConsoleCommandBgColor, "v"},
    {ccSet, L"CONSOLECOMMANDBGALPHA", ckConsoleCommandBgAlpha, "v"},
    {ccSet, L"CONSOLETEXTWRAP", ckConsoleTextWrap, "o"},
    {ccPrint, L"ANIMATIONS", ckAnimations, ""},
    {ccPrint, L"PRELOADEDANIMATIONS", ckPreloadedAnimations, ""},
    {ccPrint, L"ACTIONS", ckActions, ""},
    {ccPrint, L"CACHE", ckCache, ""},
    {ccPrint, L"LOG", ckLog, ""},
    {ccPrint, L"TEXTURES", ckTextures, ""},
    {ccPrint, L"SOUNDS", ckSounds, ""},
    {ccPrint, L"CONDITIONS", ckConditions, ""},
    {ccPrint, L"VALUES", ckValues, ""},
    {ccPrint, L"SCENES", ckScenes, ""},
    {ccPrint, L"CHARACTERS", ckCharacters, ""},
    {ccShow, L"OBJECTANIMATION", ckObjectAnimation, "aa"},
    {ccShow, L"CHARACTERANIMATION", ckCharacterAnimation, "aa"},
    {ccShow, L"SCENE", ckScene, "a"},
    {ccShow, L"CHARACTER", ckCharacter, "a"},
    {ccShow, L"TEXTURES", ckTextures, "o"},
    {ccShow, L"ANIMATIONDETAILS", ckAnimationDetails, "o"},
    {ccClear, L"LOG", ckLog, ""},
    {ccClear, L"TRACE", ckTrace, "k"},
    {ccAdd, L"ITEM", ckItem, "a"},
    {ccRemove, L"ITEM", ckItem, "a"},
    {ccRemove, L"ACTION", ckAction, "aa"},
    {ccRemove, L"ANIMATION", ckAnimation, "aa"},
};

struct TNamedNumber {
  const wchar_t* word;
  int number;
};
// The rules t and o both read from this table, so the parser lets ON through where TRUE is
// expected. Each command must check for the pair it accepts.
constexpr TNamedNumber kSwitchWords[] = {
    {L"TRUE", kSwitchTrue}, {L"FALSE", kSwitchFalse}, {L"ON", kSwitchOn}, {L"OFF", kSwitchOff}};
// The numbers begin at 1, which keeps them apart from the 0 Parse resets traceKind to and from the
// -1 of an unknown word.
constexpr TNamedNumber kTraceKinds[] = {{L"ALL", 1}, {L"PICTURE", 2}, {L"ANIMATION", 3}, {L"ACTION", 4}};

// A line that ends too early hands in an empty word, which matches no entry and gives -1 like any
// unknown word.
template <size_t N>
int NumberOf(const TNamedNumber (&table)[N], const TString& word) {
  for (const TNamedNumber& entry : table)
    if (word.CmpNoCase(entry.word) == 0) return entry.number;
  return -1;
}

bool IsBlank(wchar_t c) { return c == L' '; }

}  // namespace

// Cuts the first word off the text: "SET VALUE Gold" returns "SET" and leaves "VALUE Gold".
// Without a blank the whole text is the word and the rest becomes empty. The text must not begin
// with a blank, or the word returned is empty.
TString TConsole::TakeWord(TString& working) const {
  const size_t blank = working.find(L' ');
  if (blank == TString::npos) {
    TString word;
    word.swap(working);
    return word;
  }
  TString word = working.substr(0, blank);
  working.erase(0, blank + 1);
  working.Trim();
  return word;
}

// Names with blanks come in double quotes; a quote followed by a blank, or the last one, ends them.
void TConsole::ReadArgument(TString& working, int slot) {
  TString& target = args[static_cast<size_t>(slot)];
  // The slot keeps the empty text Parse gave it, which is how a command sees that an optional
  // argument was left out.
  if (working.empty()) return;
  if (working[0] != L'"') {
    target = TakeWord(working);
    return;
  }
  working.erase(0, 1);
  // With the opening quote gone, "Old Town" Door reads Old Town" Door: the end is found at 8, the
  // name is the first 8 characters, and 9 are erased to take the quote along. A quote inside a
  // name stays part of it unless a blank follows.
  const size_t end = working.find(L"\" ");
  if (end != TString::npos) {
    target = working.substr(0, end);
    working.erase(0, end + 1);
    working.Trim();
  } else if (!working.empty() && working.back() == L'"') {
    target = working.substr(0, working.size() - 1);
    working.clear();
  } else {
    // A quote that is never closed takes the whole rest of the line as the name.
    target.swap(working);
    working.clear();
  }
}

// Splits line into the fields the commands read. They are reset first, because a command that
// reads fewer words would otherwise see those of the line before.
void TConsole::Parse() {
  const TString typed = line;
  tooManyArguments = false;
  for (TString& arg : args) arg.clear();
  valueText.clear();
  keyword = ckNone;
  switchValue = 0;
  traceKind = 0;
  TString working = line;
  working.Trim();
  const TString word = TakeWord(working);
  command = ccUnknown;
  for (const TCommandWord& entry : kCommandWords)
    if (word.CmpNoCase(entry.word) == 0) command = entry.command;
  // These three take the rest of the line as one text, so a Lua chunk keeps its own blanks and
  // quotes. Nothing is left over, hence they never count as having too many arguments.
  if (command == ccExec || command == ccLoad || command == ccSave) {
    valueText.swap(working);
    working.clear();
  } else if (command != ccHelp && command != ccUnknown) {
    const TString keywordWord = TakeWord(working);
    const auto rule = std::find_if(std::begin(kKeywordRules), std::end(kKeywordRules), [&](const TKeywordRule& r) {
      return r.command == command && keywordWord.CmpNoCase(r.word) == 0;
    });
    keyword = rule == std::end(kKeywordRules) ? ckUnknown : rule->keyword;
    int slot = 0;
    // An unknown keyword reads nothing, so words behind it stay in working and set
    // tooManyArguments. The slot moves on only for the letter a, which numbers the arguments
    // independently of values and switches.
    for (const char* read = rule == std::end(kKeywordRules) ? "" : rule->reads; *read; ++read) {
      switch (*read) {
        case 'a': ReadArgument(working, slot++); break;
        case 'v': valueText = TakeWord(working); break;
        case 't':
        case 'o': switchValue = NumberOf(kSwitchWords, TakeWord(working)); break;
        case 'k': traceKind = NumberOf(kTraceKinds, TakeWord(working)); break;
        default: break;
      }
    }
  }
  // Whatever the rule did not take is too much: CHANGE CHARACTER Anna Bob leaves Bob.
  tooManyArguments = !working.empty();
  line = typed;
}

// Counts the words finished before the cursor, then extends the one under it to its end. In "SET
// VALUE Gold" with the cursor at 7 the result is index 1, start 4, end 10 and the word VALUE; the
// end includes the blank behind it. In a gap inWord is false, the word is empty and the index is
// that of the word that would begin there.
void TConsole::FindWordAtCursor(int& wordIndex, int& wordStart, int& wordEnd, TString& word, bool& inWord) const {
  const int length = line.Len();
  const int end = std::clamp(cursor, 0, length);
  wordIndex = 0;
  wordStart = 0;
  wordEnd = length;
  inWord = false;
  word.clear();
  int i = 0;
  while (i < end && IsBlank(line[static_cast<size_t>(i)])) ++i;
  // The first word begins at 0 and counts as unquoted.
  bool quoted = false;
  int textStart = 0;
  if (i < end) inWord = true;
  for (; i < end; ++i) {
    const wchar_t c = line[static_cast<size_t>(i)];
    if (!inWord) {
      if (IsBlank(c)) continue;
      inWord = true;
      wordStart = i;
      quoted = c == L'"';
      textStart = quoted ? i + 1 : i;
    } else if (!quoted) {
      if (!IsBlank(c)) continue;
      inWord = false;
      ++wordIndex;
      wordStart = i + 1;
    } else if (c == L'"' && i < end - 1 && IsBlank(line[static_cast<size_t>(i + 1)])) {
      // The closing blank must itself lie before the cursor, so a cursor directly behind the quote
      // still belongs to the quoted word. The next word starts two places on, and the extra step
      // of i passes over the blank.
      inWord = false;
      ++wordIndex;
      wordStart = i + 2;
      ++i;
    }
  }
  if (!inWord) return;
  // The end is sought from the cursor onward, as the scan above stopped there. If none is found,
  // the word runs to the end of the line and wordEnd keeps the length.
  const size_t close = line.find(quoted ? L'"' : L' ', static_cast<size_t>(end));
  if (close == TString::npos) {
    word = line.Mid(textStart);
  } else {
    wordEnd = static_cast<int>(close) + (quoted ? 2 : 1);
    word = line.Mid(textStart, static_cast<int>(close) - textStart);
  }
  // A closing quote at the end of the line has no blank behind it.
  wordEnd = std::min(wordEnd, length);
}

// Gives each word position its completion state: 0 for the command, 1 for most keywords, then one
// number per argument. SET OUTFIT yields 0, 1, 5, 20. It depends on the command and keyword Parse
// stored, so it has to follow Parse, and the numbers must stay in the order the keyword's rule
// reads its words.
void TConsole::BuildArgumentStates() {
  std::vector<int> states{0, 1};
  auto then = [&states](std::initializer_list<int> more) { states.insert(states.end(), more); };
  switch (command) {
    case ccChange:
      if (keyword == ckCharacter) then({5});
      if (keyword == ckScene) {
        then({6, 8});
        // Tells which slot of args holds the scene whose objects are offered: 0 here, but 1 for
        // CHARACTERTOSCENEOBJECT, where the character comes first. Other keywords leave the
        // earlier value standing.
        sceneArgument = 0;
      }
      break;
    case ccSet:
      switch (keyword) {
        case ckCondition: then({10, 3}); break;
        case ckCharacter: then({5}); break;
        case ckValue: then({11, 23}); break;
        case ckCharacterToObject: then({5, 7}); break;
        case ckCharacterToScene: then({5, 6}); break;
        case ckCharacterToSceneObject:
          then({5, 6, 8});
          sceneArgument = 1;
          break;
        case ckOutfit: then({5, 20}); break;
        case ckTrace: then({21, 4}); break;
        case ckConsoleAlpha:
        case ckConsoleBgAlpha:
        case ckConsoleCommandBgAlpha: then({23}); break;
        case ckConsoleFont: then({25}); break;
        case ckConsoleBgColor:
        case ckConsoleCommandBgColor: then({24}); break;
        case ckConsoleTextWrap: then({4}); break;
        default: break;
      }
      break;
    case ccPrint:
    case ccLoad:
    case ccSave: break;
    case ccShow:
      switch (keyword) {
        case ckCharacterAnimation: then({5, 13}); break;
        case ckObjectAnimation: then({9, 14}); break;
        case ckScene: then({6}); break;
        case ckCharacter: then({5}); break;
        case ckTextures:
        case ckAnimationDetails: then({4}); break;
        default: break;
      }
      break;
    case ccClear:
      // The list is replaced, not extended, because the keyword position of CLEAR has a state of
      // its own. The helper holds a reference to the list, so it appends to the new one.
      states = {0, 22};
      if (keyword == ckTrace) then({21});
      break;
    // ADD knows a single keyword, so its argument state is set without looking at it; REMOVE has
    // to wait until the keyword is known.
    case ccAdd: then({16}); break;
    case ccRemove:
      if (keyword == ckItem) then({16});
      if (keyword == ckAction) then({17});
      if (keyword == ckAnimation) then({18});
      break;
    default: states = {0}; break;
  }
  wordStates = std::move(states);
}
