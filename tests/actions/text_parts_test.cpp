// The text parts: spoken, screen and object texts, waiting on and skipping them, in normal and
// skip mode, with the game control's text calls recorded.
#include <gtest/gtest.h>

#include "base/log.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using Strings = std::vector<std::string>;

// Runs the text parts over a game control that writes each text call as a string into the
// fixture's list, then compares the strings. Two fields decide how long an action waits: a text is
// active while `shownText` names it, and a character talks while `talking` names it.
// ShowCharacterText sets `shownText` itself, so a test ends that wait by clearing the field and
// running another frame. The table runs each case in a new world, once in normal and once in skip
// mode, while later tests step single frames to watch the wait.
std::string At(const TPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

/// A current character "Hero" and a text that stays the current one while `shownText` names it.
class TextWorld : public PartFixture {
public:
  TextWorld() {
    currentCharacter = Make(eCharacters, "Hero");
    hello = Make(eTexts, "Hello");
    font = Make(eFonts, "Serif");
    // The two settings differ so that the recorded number tells which one a part used: 1 for a
    // character's text, 2 for a screen text.
    game.SetInt(fGameTextAlignment, 1, smAlways);
    game.SetInt(fGameSpeakerTextAlignment, 2, smAlways);
  }

  void ShowCharacterText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                         const TQelObjRef& textFont, const TPoint& position) override {
    Record("say " + Name(text) + " by " + Name(character) + " align " + std::to_string(alignment) + " font " +
           Name(textFont) + " at " + At(position));
    // From here the text counts as active, so the part that showed it waits. ShowBackgroundText
    // leaves the field alone, and its part goes on at once.
    shownText = text;
  }
  void ShowBackgroundText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                          const TQelObjRef& textFont, const TPoint& position) override {
    Record("background " + Name(text) + " by " + Name(character) + " align " + std::to_string(alignment) +
           " font " + Name(textFont) + " at " + At(position));
  }
  // An empty text must not count as active: `shownText` starts empty as well, and a part without a
  // text could then wait for ever.
  bool IsTextActive(const TQelObjRef& text) override { return !text.IsNull() && text == shownText; }
  void RemoveText(const TQelObjRef& text) override { Record("remove " + Name(text)); }
  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& textFont,
                const TPoint& position, bool scaled) override {
    Record("object text " + Name(text) + " on " + Name(owner) + " align " + std::to_string(alignment) + " font " +
           Name(textFont) + " at " + At(position) + (scaled ? " scaled" : ""));
  }
  void RemoveObjectText(const TQelObjRef& owner) override { Record("hide text of " + Name(owner)); }
  bool IsCharacterTalking(const TQelObjRef& character) override {
    // The question itself is recorded, so a test can count how often a waiting part asks.
    Record("talking? " + Name(character));
    return !character.IsNull() && character == talking;
  }
  void SkipCurrentText() override { Record("skip text"); }

  TQelObjRef hello, font, shownText, talking;
};

TEST(TextPartTable, NormalAndSkipMode) {
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(TextWorld&)> parts;
    // An empty skip list means that the part is passed without any text call. Spoken and screen
    // texts are left out in a skip, while object texts are shown and hidden just as in normal
    // mode.
    Strings normal, skip;
  };
  // For acShowText the first number chooses between waiting (0) and background (5 here). For
  // acShowTextXy the first two numbers are the position and the third makes the choice; its second
  // link is used only if it is a font.
  const Case cases[] = {
      {"waiting text of the current character",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowText, 0, 0, 0, t.hello}}; },
       {"say Hello by Hero align 1 font none at 0,0"},
       {}},
      {"waiting text of another character",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowText, 0, 0, 0, t.hello, t.Make(eCharacters, "Ann")}}; },
       {"say Hello by Ann align 1 font none at 0,0"},
       {}},
      {"background text",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowText, 5, 0, 0, t.hello}}; },
       {"background Hello by Hero align 1 font none at 0,0"},
       {}},
      {"screen text in its font",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowTextXy, 40, 60, 0, t.hello, t.font}}; },
       {"say Hello by none align 2 font Serif at 40,60"},
       {}},
      {"screen text of an object that is no font",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowTextXy, 40, 60, 0, t.hello, t.Make(eObjects, "Door")}}; },
       {"say Hello by none align 2 font none at 40,60"},
       {}},
      {"screen background text",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acShowTextXy, 7, 8, 1, t.hello}}; },
       {"background Hello by none align 2 font none at 7,8"},
       {}},
      {"object text with the game's object font",
       [](TextWorld& t) {
         // The part's alignment number is not the one passed on: 1 becomes 2 here, 2 becomes 1 in
         // the next case, and 0 stays 0.
         t.game.SetLink(fGameObjectFont, t.font, false);
         return std::vector<TPartSpec>{{acShowObjectText, 3, 4, 1, t.hello, t.Make(eObjects, "Door")}};
       },
       {"object text Hello on Door align 2 font Serif at 3,4"},
       {"object text Hello on Door align 2 font Serif at 3,4"}},
      {"object text in the font the part names",
       [](TextWorld& t) {
         t.game.SetLink(fGameObjectFont, t.font, false);
         const TQelObjRef mono = t.Make(eFonts, "Mono");
         // Builds the form in which a part names a font, its table and object id as "(table,id)".
         // Such a font goes before the game's object font, so Mono is used although Serif is set.
         const std::wstring named = L"(" + std::to_wstring(eFonts) + L"," + std::to_wstring(mono.GetKey().objectId) + L")";
         return std::vector<TPartSpec>{{acShowObjectText, 0, 0, 2, t.hello, t.Make(eObjects, "Door"), named}};
       },
       {"object text Hello on Door align 1 font Mono at 0,0"},
       {"object text Hello on Door align 1 font Mono at 0,0"}},
      {"object text hidden",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acHideObjectText, 0, 0, 0, t.Make(eObjects, "Door")}}; },
       {"hide text of Door"},
       {"hide text of Door"}},
      {"waiting on a character that does not talk",
       [](TextWorld& t) { return std::vector<TPartSpec>{{acWaitonCharacterText, 0, 0, 0, t.Make(eCharacters, "Ann")}}; },
       {"talking? Ann"},
       {}},
      {"no text to say: nothing to wait on", [](TextWorld&) { return std::vector<TPartSpec>{{acShowText}}; },
       {"say none by Hero align 1 font none at 0,0"},
       {}},
      {"no object for the object text", [](TextWorld& t) {
         // The missing owner is not caught by the part: the call is still made, with an empty
         // reference.
         t.game.SetLink(fGameObjectFont, t.font, false);
         return std::vector<TPartSpec>{{acShowObjectText, 0, 0, 0, t.hello}};
       },
       {"object text Hello on none align 0 font Serif at 0,0"},
       {"object text Hello on none align 0 font Serif at 0,0"}},
      {"no character to wait on", [](TextWorld&) { return std::vector<TPartSpec>{{acWaitonCharacterText}}; },
       {"talking? none"},
       {}},
      {"current text skipped", [](TextWorld&) { return std::vector<TPartSpec>{{acSkipCurrentText}}; },
       {"skip text"},
       {"skip text"}},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      TextWorld t;
      SCOPED_TRACE(std::string(c.name) + (skip ? " (skip)" : ""));
      // In normal mode nothing clears `shownText`, so a waiting text keeps its action alive for
      // all 20 frames. The single expected call thus also proves that the text is not shown again
      // in each frame.
      t.RunParts(c.parts(t), skip);
      EXPECT_EQ(t.calls, skip ? c.skip : c.normal) << "a waiting text is shown once";
    }
  }
}

TEST(TextParts, AWaitingTextHoldsTheActionUntilItEnds) {
  // With all numbers 0 both codes show a text that is waited on, so the same steps hold for both.
  for (const int32_t code : {acShowText, acShowTextXy}) {
    TextWorld t;
    const TQelObjRef result = t.Value("Result", 0);
    TGAction* action = t.actions.AddAction(t.Action("Talk", {{code, 0, 0, 0, t.hello}, {acSetValue, 0, 1, 0, result}}));
    t.Frame(10);
    t.Frame(10);
    EXPECT_EQ(t.calls.size(), 1u) << "shown once, then waited on";
    EXPECT_EQ(result.GetInt(fValueInt), 0);
    // The part is started but not passed; this is the state in which a further frame waits and
    // does not show the text again.
    EXPECT_TRUE(action->GetBool(fActionActionPartStarted));
    t.shownText = TQelObjRef();  // clicked away
    // The end of the text is noticed in this frame, which also runs the value part and takes the
    // finished action off the list.
    t.Frame(10);
    EXPECT_EQ(result.GetInt(fValueInt), 1) << code;
    EXPECT_TRUE(t.actions.GetActiveActions().empty());
    EXPECT_EQ(t.calls.size(), 1u);
  }
}

TEST(TextParts, ASkipRemovesTheTextsTheCutsceneShowedBeforeIt) {
  TextWorld t;
  const TQelObjRef murmur = t.Make(eTexts, "Murmur");
  const TQelObjRef note = t.Make(eTexts, "Note");
  TGAction* action = t.actions.AddAction(t.Action("Cutscene", {{acBeginEndCutscene, 0},
                                                       {acShowText, 1, 0, 0, murmur},
                                                       {acShowTextXy, 0, 0, 1, note},
                                                       {acShowText, 0, 0, 0, t.hello},
                                                       {acBeginEndCutscene, 1}}));
  t.Frame(10);
  // Murmur and Note are background texts and do not hold the action, so a single frame gets from
  // part 0 to the spoken text at index 3.
  ASSERT_EQ(action->GetInt(fActionActionPartIndex), 3) << "waits on the spoken text";
  // Drops the calls that showed the texts, so that only what the skip does is compared.
  t.calls.clear();
  ExecuteActionParts(t.actions, *action, 10, true, t.record);
  // The skip goes on from part 3 but also removes the texts of parts 1 and 2, in the order they
  // were shown, and last the one being waited on.
  EXPECT_EQ(t.calls, (Strings{"remove Murmur", "remove Note", "remove Hello"}));
  EXPECT_FALSE(action->GetBool(fActionActionPartStarted));
  EXPECT_TRUE(action->finished);
}

TEST(TextParts, WaitingOnACharacterTextEndsWhenItStopsTalking) {
  TextWorld t;
  const TQelObjRef ann = t.Make(eCharacters, "Ann");
  t.talking = ann;
  const TQelObjRef result = t.Value("Result", 0);
  t.actions.AddAction(t.Action("Wait", {{acWaitonCharacterText, 0, 0, 0, ann}, {acSetValue, 0, 1, 0, result}}));
  t.Frame(10);
  t.Frame(10);
  EXPECT_EQ(result.GetInt(fValueInt), 0);
  t.talking = TQelObjRef();
  t.Frame(10);
  EXPECT_EQ(result.GetInt(fValueInt), 1);
  // One question for each of the three frames: the first two are answered yes, the third no, and
  // the value is set in that same frame.
  EXPECT_EQ(t.calls, (Strings{"talking? Ann", "talking? Ann", "talking? Ann"}));
}

TEST(TextParts, ObjectTextsLogABadAlignmentAndAMissingFont) {
  struct Case {
    int32_t alignment;
    bool font;
    Strings lines;
    std::string call;
  };
  // Valid alignments are 0 to 2; anything else is logged and becomes 0. Both messages can come
  // from one part, the alignment first, and the text is shown in every case, even without a font.
  const Case cases[] = {
      {3, true,
       {"Invalid alignment for text in 'Display object text' action part of action 'Signs' (data id: %d)."},
       "object text Hello on Door align 0 font Serif at 0,0"},
      {-1, true,
       {"Invalid alignment for text in 'Display object text' action part of action 'Signs' (data id: %d)."},
       "object text Hello on Door align 0 font Serif at 0,0"},
      {0, false,
       {"No object font set. The text in 'Display object text' action part of action 'Signs' (data id: %d) will "
        "not be visible."},
       "object text Hello on Door align 0 font none at 0,0"},
      {7, false,
       {"Invalid alignment for text in 'Display object text' action part of action 'Signs' (data id: %d).",
        "No object font set. The text in 'Display object text' action part of action 'Signs' (data id: %d) will "
        "not be visible."},
       "object text Hello on Door align 0 font none at 0,0"},
  };
  for (const Case& c : cases) {
    TextWorld t;
    testsupport::TLogCapture log;
    actiontest::ScopedLogLevel level(kLogWarning);
    if (c.font) t.game.SetLink(fGameObjectFont, t.font, false);
    // The part's text is not a usable font name, so the font falls back to the game's object font,
    // or to none where the case sets none.
    const TQelObjRef action = t.Action("Signs", {{acShowObjectText, 0, 0, c.alignment, t.hello, t.Make(eObjects, "Door"),
                                                  L"(not a font)"}});
    t.actions.AddAction(action);
    t.Frame(10);
    Strings expected, logged;
    for (const std::string& line : c.lines) {
      char text[200];
      snprintf(text, sizeof(text), line.c_str(), action.GetKey().objectId);
      expected.push_back(text);
    }
    // Cuts off the log's own prefix, up to the first ": ". The messages contain one too, in "data
    // id: ", but further on in the line.
    for (const std::string& line : log.Lines()) logged.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(logged, expected) << c.alignment;
    EXPECT_EQ(t.calls, (Strings{c.call}));
  }
}

TEST(TextParts, ObjectTextsLogNothingBelowWarnings) {
  TextWorld t;
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogError);
  // Alignment 9 and the missing object font would each log a warning; at error level both are
  // dropped.
  t.RunParts({{acShowObjectText, 0, 0, 9, t.hello}}, false);
  EXPECT_TRUE(log.Bytes().empty());
}

}  // namespace
