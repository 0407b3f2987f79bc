/*
 * Checks the clipboard before SDL video starts, when setting fails and getting gives empty text,
 * and then through full round trips.
 */
#include "base/clipboard.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

namespace {

TEST(Clipboard, RoundTripsTextUnderSdlVideo) {
  EXPECT_FALSE(TSystemClipboard::SetText(L"no video yet"));
  TString text = L"kept";
  EXPECT_TRUE(TSystemClipboard::GetText(text));
  EXPECT_EQ(text, L"");

  // Must be set before SDL video starts; this driver needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The literal is split after \x9F because the e would otherwise be read as another hex digit.
  const TString samples[] = {
      FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 <xml a=\"1\"/>"), L"plain", L""};
  for (const TString& sample : samples) {
    ASSERT_TRUE(TSystemClipboard::Open());
    TSystemClipboard::Clear();
    EXPECT_TRUE(TSystemClipboard::SetText(sample));
    TSystemClipboard::Close();
    // Filled beforehand so that the empty sample also proves the text is overwritten.
    TString back = L"stale";
    EXPECT_TRUE(TSystemClipboard::IsSupported());
    EXPECT_TRUE(TSystemClipboard::GetText(back));
    EXPECT_EQ(back, sample);
    char* raw = SDL_GetClipboardText();  // what other programs see: the UTF-8 form
    EXPECT_EQ(std::string(raw), ToUTF8(sample));
    SDL_free(raw);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
