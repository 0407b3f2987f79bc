// Picture: a picture file that scripts load and draw themselves.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "base/tstring.h"

#include <string>

namespace {

// Loads a picture file into a native object that holds a TPictureIO, and draws, measures, moves or
// destroys it for scripts. Every later call reaches the picture through this lookup, and the
// drawing, size and position calls accept a null result from it.
TPictureIO* PictureOf(void* picture) { return PayloadOf<TPictureIO>(picture); }

}  // namespace

void* GraphicsLoadFromFile(const void* file) {
  std::string path = file ? ScriptStringText(file) : std::string();
  // Drops the eight characters of the prefix: "qelpath:art/a.png" becomes "art/a.png".
  if (path.starts_with("qelpath:")) path.erase(0, 8);
  auto* made = NewNativeObject<TPictureIO>("Picture");
  // The loader logs why a picture could not be loaded.
  if (ScriptMayOpenMedia("Graphics.LoadFromFile", path) && made->payload.LoadFile(FromUTF8(path), eLoadUpload))
    return made;
  // The payload is destroyed before the memory that holds it is freed; the script gets null.
  DestroyPayload<TPictureIO>(made);
  FreeNativeObject(made);
  return nullptr;
}

void PictureDraw(void* picture, float alpha, int32_t color) {
  TPictureIO* shown = PictureOf(picture);
  // EnsureLoaded comes before drawing, and a picture that cannot be loaded is skipped without
  // failing the script.
  if (!shown || !shown->EnsureLoaded(eLoadUpload)) return;
  // Script ints are signed, so a colour with its top bit set arrives negative; the cast keeps all
  // 32 bits.
  shown->Draw(TMatrix3{}, static_cast<uint32_t>(color), nullptr, alpha, 1.0f);
}

void PictureSize(TPoint* result, void* picture) {
  const TPictureIO* shown = PictureOf(picture);
  *result = shown ? TPoint(shown->GetWidth(), shown->GetHeight()) : TPoint();
}

void PicturePosition(TPoint* result, void* picture) {
  const TPictureIO* shown = PictureOf(picture);
  *result = shown ? shown->GetPosition() : TPoint();
}

void PictureSetPosition(void* picture, const TPoint* position) {
  if (TPictureIO* shown = PictureOf(picture)) shown->SetPosition(*position);
}

// Destroys the payload only; the object itself is not freed here, unlike after a failed load.
void PictureDestroy(void* picture) { DestroyPayload<TPictureIO>(picture); }
