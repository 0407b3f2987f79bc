// Running texts: pages and their times, speech, waiting for it, lip-sync keys and the messages
// sent to the sound interface, over a temporary game folder.
#include "data/game/stext.h"

#include <gtest/gtest.h>

#include "data/gamefileaccess.h"
#include "files/datafileaccess.h"
#include "tests/data/text_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using texttest::TRecordingSound;

// What a running text shows at one moment: the page's text and its time in milliseconds. A time of
// -1 means that the page does not end by a set time but waits for a click or for the speech.
struct Page {
  std::string shown;
  int32_t wait;
  bool operator==(const Page&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Page.
// Failed comparisons then print the text and the time instead of raw bytes.
void PrintTo(const Page& p, std::ostream* os) { *os << "{\"" << p.shown << "\", " << p.wait << "}"; }

class TextRunTest : public texttest::TextFixture {
protected:
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the base part has to be run from here.
    TextFixture::SetUp();
    db.gameFiles = &FileLayerGameAccess();
    speech = dir.File("hello.ogg");
    testsupport::WriteFileBytes(speech, "OggS not really");
    // The keys lie beside the speech file, under its name plus ".tsv". The lines cover a CRLF
    // ending, a missing tab, a unit after the number and an empty key. Three keys result: 0.25
    // with 1 for B, 0.5 with 8 for X, and -1.75 with 3.
    testsupport::WriteFileBytes(speech + ".tsv", "0.25\tB\r\n0.5\tX\nno tab here\n-1.75s\t3\n2\t\n");
    record = db.Create(eActiveTexts);
  }
  Page Current(const TSText& t) const {
    return {ToUTF8(t.GetString(fTextCurrentText)), t.GetInt(fTextTimeToWait)};
  }
  /// Every page until the text ends, moved on by clicks.
  std::vector<Page> Pages(TSText& t) const {
    std::vector<Page> pages;
    // The limit of 20 pages turns a text that never ends into a failed check instead of a hang. A
    // text that is already over after Start gives an empty list.
    for (int i = 0; i < 20 && t.GetBool(fTextActive); ++i) {
      pages.push_back(Current(t));
      t.NextPage();
    }
    EXPECT_FALSE(t.GetBool(fTextActive)) << "the text does not end";
    return pages;
  }

  testsupport::TempDir dir;
  std::string speech;
  TQuenvalineObject* record = nullptr;
  // Texts keep using this after Start, so it has to outlive them; as a fixture member it does,
  // since they are locals of the tests.
  TRecordingSound sound;
};

struct PageCase {
  const char* text;
  // A percentage: 200 halves the page times.
  int32_t speed;
  bool timed;
  std::vector<Page> pages;
  bool logsInvalidTag;
};

// A tag sets the time of the page before it. With <pt> the length decides, at 130 ms a character:
// "Hello" gets 5 * 130 = 650, or 325 at speed 200. A number counts as seconds unless ms follows
// it. The last page has no tag and gets -1, or a time by length when the text is timed. The
// overflowing number has no earlier page to take a time from, so its page gets 0.
TEST_F(TextRunTest, PageTagsGiveEachPageItsTime) {
  const PageCase cases[] = {
      {"Hello<pt>World", 100, true, {{"Hello", 650}, {"World", 650}}, false},
      {"Hello<pt>World", 200, true, {{"Hello", 325}, {"World", 325}}, false},
      {"A<p2>B<p2s>C<p1500ms>D", 100, false, {{"A", 2000}, {"B", 2000}, {"C", 1500}, {"D", -1}}, false},
      {"A<p2>B<p2s>C<p1500ms>D", 200, true, {{"A", 1000}, {"B", 1000}, {"C", 750}, {"D", 65}}, false},
      {"Hello<p>World", 100, false, {{"Hello", -1}, {"World", -1}}, false},
      {"Hello<p>World", 100, true, {{"Hello", -1}, {"World", 650}}, false},
      // A bad time keeps the previous page's time.
      {"Ab<pt>C<p1.5s>D", 100, false, {{"Ab", 260}, {"C", 260}, {"D", -1}}, true},
      {"Ab<pt>C<pta>D", 100, false, {{"Ab", 260}, {"C", 260}, {"D", -1}}, true},
      // A time of no digits is just as bad, and the old time is not multiplied.
      {"A<p2>B<ps>C", 100, false, {{"A", 2000}, {"B", 2000}, {"C", -1}}, true},
      {"A<p2>B<pms>C", 100, false, {{"A", 2000}, {"B", 2000}, {"C", -1}}, true},
      {"A<p99999999999>B", 100, false, {{"A", 0}, {"B", -1}}, true},
      // A tag without its ">" is dropped so that the text still moves on and ends.
      {"Hi<p2>Yo<p3 and on", 100, false, {{"Hi", 2000}, {"Yo", 2000}, {"3 and on", -1}}, true},
      {"<pt>", 100, true, {}, false},
  };
  for (const PageCase& c : cases) {
    db.Game()->SetInt(fGameTextSpeed, c.speed, smAlways);
    // A new capture for each case keeps the warnings of earlier rows out of the check, which also
    // fails when a valid text logs one.
    testsupport::TLogCapture log;
    TSText t(TQelObjRef(record), TQelObjRef(Text(c.text)), nullptr, c.timed);
    t.Start(0, 0, TQelObjRef());
    EXPECT_EQ(Pages(t), c.pages) << c.text << " at " << c.speed;
    EXPECT_EQ(log.Bytes().find("Invalid tag in text: '") != std::string::npos, c.logsInvalidTag) << c.text;
  }
}

TEST_F(TextRunTest, TimeEndsPagesAndPausesHoldThem) {
  TSText t(TQelObjRef(record), TQelObjRef(Text("Hello<pt>World")), nullptr, true);
  t.Start(0, 0, TQelObjRef());
  // One millisecond short of the limit. The field keeps showing the full 650, as it holds the
  // page's time and not what is left of it.
  t.Update(649);
  EXPECT_EQ(Current(t), (Page{"Hello", 650}));
  t.SetPaused(true);
  t.Update(5000);
  EXPECT_EQ(Current(t), (Page{"Hello", 650}));
  t.SetPaused(false);
  // The 5000 ms spent paused don't count, but the 649 before them do: 649 + 1 reaches 650 and
  // turns the page.
  t.Update(1);
  EXPECT_EQ(Current(t), (Page{"World", 650}));
  t.Update(650);
  EXPECT_FALSE(t.GetBool(fTextActive));
  EXPECT_EQ(Current(t), (Page{"", 0}));
}

TEST_F(TextRunTest, ATimedTextWithSpeechLastsAsLongAsTheSpeech) {
  TQuenvalineObject* speaker = db.Create(eCharacters);
  TSText t(TQelObjRef(record), TQelObjRef(Text("Hello there", speech)), &sound, true);
  t.Start(0, 30, TQelObjRef(speaker));
  // Play is sent only after the questions whether sound is off and whether the output is open.
  EXPECT_EQ(sound.Codes(), (std::vector<int32_t>{kSignalIsSoundOff, kSignalIsOutputOpen, kSignalPlay}));
  const TSignalMessage& play = sound.sent.back();
  EXPECT_EQ(ToUTF8(play.path), speech);
  EXPECT_EQ((std::vector<int32_t>{play.value1, play.value2, play.value3, play.value4}),
            (std::vector<int32_t>{100, 30, 0, kSoundKindSpeech}));
  EXPECT_EQ(play.object, speaker);
  EXPECT_EQ(t.GetSpeechSoundId(), 7);
  // The text is timed, yet its page gets -1 and not a time by length, because the speech decides
  // when it ends.
  EXPECT_EQ(Current(t), (Page{"Hello there", -1}));
  EXPECT_TRUE(t.GetBool(fTextWaitForAudio));
  EXPECT_EQ(t.GetLipSyncKeys(), (std::vector<TLipSyncKey>{{0.25f, 1}, {0.5f, 8}, {-1.75f, 3}}));

  sound.sent.clear();
  t.Update(100000);
  EXPECT_TRUE(t.GetBool(fTextActive)) << "still speaking";
  // An empty list makes the next question about playing come back as no, which stands for the
  // speech having finished.
  sound.playing.clear();
  t.Update(16);
  EXPECT_FALSE(t.GetBool(fTextActive));
  // Each Update asks once whether the speech still plays. The second one gets a no, ends the text
  // and sends a stop, again after asking for an open output.
  ASSERT_EQ(sound.Codes(),
            (std::vector<int32_t>{kSignalIsPlaying, kSignalIsPlaying, kSignalIsOutputOpen, kSignalStop}));
  EXPECT_EQ(ToUTF8(sound.sent.back().path), speech);
  EXPECT_TRUE(t.GetSpeechFile().empty());
}

TEST_F(TextRunTest, PausePageTagsWaitForTheSpeechOrWarnWithoutIt) {
  TSText spoken(TQelObjRef(record), TQelObjRef(Text("Hey<pa>You", speech)), &sound, false);
  spoken.Start(0, 0, TQelObjRef());
  EXPECT_EQ(Current(spoken), (Page{"Hey", -1}));
  EXPECT_TRUE(spoken.GetBool(fTextWaitForAudio));
  spoken.Update(10);
  EXPECT_EQ(Current(spoken), (Page{"Hey", -1}));
  // The end of the speech releases the <pa> page. The text goes on to "You" instead of ending, as
  // a page is left.
  sound.playing.clear();
  spoken.Update(10);
  EXPECT_EQ(Current(spoken), (Page{"You", -1}));

  // Without a speech file the page is timed by its length, unscaled, after a warning.
  db.Game()->SetInt(fGameTextSpeed, 200, smAlways);
  // The warning names the text by its owners, the character and then the comment set, so both need
  // names here.
  TQuenvalineObject* character = Named(eCharacters, "Ravu");
  TQuenvalineObject* set = Named(eCommentSets, "Looks", character, 1);
  const struct {
    std::string speechFile;
    std::string warning;
  } cases[] = {
      {"", "text of 'Ravu: Looks' (id: "},
      {dir.File("missing.ogg"), "Speech file '" + dir.File("missing.ogg") + "' for text of 'Ravu: Looks' (id: "},
  };
  for (const auto& c : cases) {
    testsupport::TLogCapture log;
    TQuenvalineObject* text = Text("Hey<pa>You<pa2s>!", c.speechFile, set, 264);
    TSText t(TQelObjRef(record), TQelObjRef(text), &sound, false);
    t.Start(0, 0, TQelObjRef());
    // Speed 200 separates the two kinds of time: "Hey" keeps its full 3 * 130 = 390, while the
    // explicit two seconds of <pa2s> are halved to 1000.
    EXPECT_EQ(Pages(t), (std::vector<Page>{{"Hey", 390}, {"You", 1000}, {"!", -1}}));
    const std::string id = std::to_string(text->GetKey().objectId);
    const std::string tail = c.speechFile.empty() ? ") has a <pa> pause tag but no speech file." : ") does not exist.";
    EXPECT_NE(log.Bytes().find(c.warning + id + tail), std::string::npos) << log.Bytes();
  }

  // Text-only output suppresses the speech, and with it the warning.
  testsupport::TLogCapture log;
  // The speech file exists here, so the missing sound comes from output mode 2 alone.
  TSText quiet(TQelObjRef(record), TQelObjRef(Text("Hey<pa>You", speech)), &sound, false);
  quiet.Start(2, 0, TQelObjRef());
  EXPECT_TRUE(quiet.IsSpeechSuppressed());
  EXPECT_EQ(Current(quiet), (Page{"Hey", 390}));
  EXPECT_EQ(log.Bytes(), "");
}

// The first argument of Start picks the output: 0 for text and speech, 1 for speech only, 2 for
// text only.
TEST_F(TextRunTest, OutputModesAndSoundOff) {
  // Speech only: nothing shown, ends with the speech.
  TSText only(TQelObjRef(record), TQelObjRef(Text("Spoken", speech)), &sound, true);
  only.Start(1, 0, TQelObjRef());
  EXPECT_EQ(Current(only), (Page{"", -1}));
  EXPECT_TRUE(only.GetBool(fTextActive));
  EXPECT_EQ(sound.sent.back().code, kSignalPlay);
  sound.playing.clear();
  only.Update(16);
  EXPECT_FALSE(only.GetBool(fTextActive));

  // Speech only with sound off falls back to the text, without speech.
  sound.soundOff = true;
  sound.sent.clear();
  TSText off(TQelObjRef(record), TQelObjRef(Text("Spoken", speech)), &sound, true);
  off.Start(1, 0, TQelObjRef());
  // Timed by length again: 6 * 130 = 780.
  EXPECT_EQ(Current(off), (Page{"Spoken", 780}));
  EXPECT_TRUE(off.IsSpeechSuppressed());
  // The output is still asked for with sound off, but no play message follows.
  EXPECT_EQ(sound.Codes(), (std::vector<int32_t>{kSignalIsSoundOff, kSignalIsOutputOpen}));

  // Without a sound interface sound counts as on but the output as closed.
  TSText none(TQelObjRef(record), TQelObjRef(Text("Spoken", speech)), nullptr, true);
  none.Start(0, 0, TQelObjRef());
  EXPECT_EQ(Current(none), (Page{"Spoken", 780}));
  // Suppressed means held back by the output mode or by sound being off. A missing interface is
  // neither, so just the id of -1 shows that nothing was played.
  EXPECT_FALSE(none.IsSpeechSuppressed());
  EXPECT_EQ(none.GetSpeechSoundId(), -1);
}

TEST_F(TextRunTest, ValueTagsAreExpandedBeforePaging) {
  Value("Score", 42, "forty-two");
  testsupport::TLogCapture log;
  TSText t(TQelObjRef(record), TQelObjRef(Text("<v=Score> points<p>is <vs=Score>, <vx=Score>")), nullptr, false);
  t.Start(0, 0, TQelObjRef());
  // <v> inserts the number and <vs> the text of the value. The unknown <vx> stays in the page as
  // written.
  EXPECT_EQ(Pages(t), (std::vector<Page>{{"42 points", -1}, {"is forty-two, <vx=Score>", -1}}));
  // The logged text has its values filled in but still contains <p>, which shows that expansion
  // comes before the split into pages.
  EXPECT_NE(log.Bytes().find("Invalid tag in text: '42 points<p>is forty-two, <vx=Score>'"), std::string::npos)
      << log.Bytes();
}

TEST_F(TextRunTest, ResetKeepsASpeechFileThatDoesNotExist) {
  TSText t(TQelObjRef(record), TQelObjRef(Text("Hi", dir.File("gone.ogg"))), &sound, true);
  t.Start(0, 0, TQelObjRef());
  // Nothing was played, so Reset has nothing to stop: it sends no message and leaves the path in
  // place. After a speech that did play, the path is empty.
  t.Reset();
  EXPECT_EQ(ToUTF8(t.GetSpeechFile()), dir.File("gone.ogg"));
  EXPECT_EQ(sound.Codes(), (std::vector<int32_t>{kSignalIsSoundOff, kSignalIsOutputOpen}));
}

// A packed game keeps the keys after the last NUL of the speech member itself.
class PackedFiles final : public TGameFileAccess {
public:
  bool IsPackedGame() override { return true; }
  bool IsPathInContainer(const TString& path) override { return path.find(L'#') != TString::npos; }
  int64_t GetContainerEntryFlags(const TString&) override { return flags; }
  bool LoadFile(const TString&, std::string& out) override {
    out = data;
    return true;
  }
  int64_t flags = 0x40;
  // The length of 11 is given because the literal contains NULs and would otherwise end after
  // "RIFF". What follows the last NUL is the key text.
  std::string data = std::string("RIFF\0\0data\0", 11) + "0.5\tA\n1.25\tH\n";
};

TEST_F(TextRunTest, PackedSpeechCarriesItsKeysAfterTheLastNul) {
  PackedFiles packed;
  db.gameFiles = &packed;
  // The same bytes are loaded in both rounds. Keys are expected with the entry flag 0x40 and none
  // with 0, so the flag and not the content decides whether they are read.
  for (int64_t flags : {int64_t{0x40}, int64_t{0}}) {
    packed.flags = flags;
    TSText t(TQelObjRef(record), TQelObjRef(Text("Hi", "speech.qel#3")), nullptr, true);
    // Show alone reads the keys, without Start and without a sound interface.
    t.Show(TQelObjRef(Text("Hi", "speech.qel#3")));
    const std::vector<TLipSyncKey> want =
        flags ? std::vector<TLipSyncKey>{{0.5f, 0}, {1.25f, 7}} : std::vector<TLipSyncKey>{};
    EXPECT_EQ(t.GetLipSyncKeys(), want) << flags;
  }
}

}  // namespace
