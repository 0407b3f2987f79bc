// TSystemClipboard over SDL's clipboard.
#include "base/clipboard.h"

#include <SDL.h>

bool TSystemClipboard::SetText(const TString& text) { return SDL_SetClipboardText(ToUTF8(text).c_str()) == 0; }

bool TSystemClipboard::GetText(TString& text) {
  char* bytes = SDL_GetClipboardText();
  text = bytes ? FromUTF8(bytes) : TString();
  SDL_free(bytes);
  return true;
}
