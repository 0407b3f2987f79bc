// A game database with font objects, the manager that holds their fonts, and a log recorder.
#pragma once

#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "base/log.h"
#include "base/system_log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/charstring.h"
#include "data/qelobjlist.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

/// A bitmap font's fields; letters are laid side by side from x = 0 unless rects are given.
struct TBitmapFontSpec {
  // The parameters hide the members of the same name, so each std::move empties the argument and
  // not the member. The remaining fields keep their defaults until a test sets them.
  TBitmapFontSpec(std::string alphabet, std::vector<int> widths, int height = 16, int spaceWidth = 10)
      : alphabet(std::move(alphabet)), widths(std::move(widths)), height(height), spaceWidth(spaceWidth) {}

  std::string alphabet;
  std::vector<int> widths;
  int height = 16;
  int spaceWidth = 10;
  int letterSpacing = 0;
  int verticalSpacing = 0;
  std::string kerning;
  // BitmapFontObject puts these boxes first and then appends one box per width, starting again at
  // x = 0. A test that wants only its own boxes leaves widths empty.
  std::vector<TRect> rects;
  std::string picture;
};

/// Font objects in a game of their own, their fonts and the log lines; a test starts and stops it.
class TGameFontObjects {
protected:
  // The old level is saved before it is changed, so that StopFonts can put it back for the tests
  // that follow. Every StartFonts needs its StopFonts, since the log writer keeps a pointer into
  // this object.
  void StartFonts() {
    savedLevel_ = gLogLevel;
    SetLogLevel(2);
    gSystemLogWriter.Install(&log_);
  }
  // The manager goes first, while the recorder is still installed, so anything its destructor logs
  // still lands in log_. The recorder is detached before this object and its log_ can die.
  void StopFonts() {
    manager_.reset();
    gSystemLogWriter.Install(nullptr);
    SetLogLevel(savedLevel_);
  }

  TQelObjRef NewFont(const char* name) {
    TQelObjRef font = game_.CreateObject(eFonts, TQelObjRef(), -1, false);
    font.SetName(name);
    return font;
  }
  TQelObjRef BitmapFontObject(const TBitmapFontSpec& spec, const char* name = "bitmap") {
    TQelObjRef font = NewFont(name);
    std::vector<TRect> rects = spec.rects;
    // x is the left edge of the next letter. Widths 10 and 12 at height 16 give the boxes (0, 0,
    // 10, 16) and (10, 0, 12, 16).
    int x = 0;
    for (int width : spec.widths) {
      rects.emplace_back(x, 0, width, spec.height);
      x += width;
    }
    font.SetRectList(fFontLetters, rects, smChangedSilent);
    font.SetString(fFontAlphabet, FromUTF8(spec.alphabet), smChangedSilent);
    font.SetInt(fFontSpaceWidth, spec.spaceWidth, smChangedSilent);
    font.SetInt(fFontLetterSpacing, spec.letterSpacing, smChangedSilent);
    font.SetInt(fVerticalLetterSpacing, spec.verticalSpacing, smChangedSilent);
    font.SetString(fFontKerning, FromUTF8(spec.kerning), smChangedSilent);
    TSprite sprite;
    sprite.GetPath() = TCharString(spec.picture.c_str());
    font.SetSprite(fFontSprite, sprite, smChangedSilent);
    return font;
  }
  TQelObjRef TrueTypeFontObject(const char* path, float size, const char* name = "truetype") {
    TQelObjRef font = NewFont(name);
    // The object asks for the bare glyphs of the file: no border, no shadow and no extra spacing
    // in either direction.
    font.SetBool(fFontTrueTypeFont, true, smChangedSilent);
    font.SetPath(fFontTrueTypeFontPath, wxFileName(FromUTF8(path)), smChangedSilent);
    font.SetFloat(fFontSize, size, smChangedSilent);
    font.SetBool(fFontBorder, false, smChangedSilent);
    font.SetBool(fFontShadow, false, smChangedSilent);
    font.SetInt(fFontLetterSpacing, 0, smChangedSilent);
    font.SetInt(fVerticalLetterSpacing, 0, smChangedSilent);
    return font;
  }
  // The new object carries only a name and the link, no font fields of its own. Passing another
  // link as the target makes a chain.
  TQelObjRef LinkTo(const TQelObjRef& target, const char* name = "link") {
    TQelObjRef font = NewFont(name);
    font.SetLink(fFontFont, target, false);
    return font;
  }
  /// The objects' fonts, in the manager, in order.
  std::vector<TCFont*> Load(const std::vector<TQelObjRef>& objects) {
    // The manager is made by the first Load and kept, so a second Load in the same test meets the
    // fonts of the first.
    if (!manager_) manager_ = std::make_unique<TFontManager>();
    TQelObjList list;
    for (const TQelObjRef& object : objects) list.PushBack(object, false);
    manager_->LoadFonts(list);
    std::vector<TCFont*> fonts;
    // One entry is stored per object, so results line up with objects by index. The pointers must
    // not be used after StopFonts has destroyed the manager.
    for (const TQelObjRef& object : objects) fonts.push_back(manager_->FindFont(object));
    return fonts;
  }
  // A plain, case-sensitive search within single lines; text that runs over two log lines is not
  // found.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log_.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before manager_, so the game is destroyed after it and the font objects outlive the
  // manager.
  TQuenvalineGame game_;
  std::unique_ptr<TFontManager> manager_;
  testsupport::TSystemLogLines log_;

private:
  int savedLevel_ = 0;
};

class GameFontTest : public ::testing::Test, protected TGameFontObjects {
protected:
  void SetUp() override { StartFonts(); }
  void TearDown() override { StopFonts(); }
};

/// The lines as UTF-8, for readable failures.
inline std::vector<std::string> Utf8Lines(const std::vector<TString>& lines) {
  std::vector<std::string> out;
  for (const TString& line : lines) out.push_back(ToUTF8(line));
  return out;
}
