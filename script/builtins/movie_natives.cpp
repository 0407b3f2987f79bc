// Movie: the script object over the movie player's record (ox_Movie), which may hold no player.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include "actions/natives/native_entries.h"
#include "scene/component_movie.h"
#include "sound/movie/movie.h"

#include <string>

namespace {

ox_Movie* RecordOf(void* movie) {
  ox_Movie** record = PayloadOf<ox_Movie*>(movie);
  return record ? *record : nullptr;
}

TMovie* PlayerOf(void* movie) {
  ox_Movie* record = RecordOf(movie);
  return record ? record->GetMovie() : nullptr;
}

void** CallbackSlot(TMovie& player) { return reinterpret_cast<void**>(&player.endScriptCallback); }

/// A colour channel as a byte: scaled by 255 and truncated toward zero, kept inside 0..255.
unsigned char ChannelByte(float channel) {
  const float scaled = channel * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<unsigned char>(scaled);
}

}  // namespace

void* MovieOpen(const void* file) {
  const std::string path = file ? ScriptStringText(file) : std::string();
  // A path the game may not read gives a movie that ends at its first draw, as a missing file.
  return NewNativeObject<ox_Movie*>("Movie", OxMovieOpen(ScriptMayOpenMedia("Movie.Open", path) ? path.c_str() : ""));
}

bool MovieDraw(void* movie) { return OxMovieDraw(RecordOf(movie)); }

bool MovieDrawRect(void* movie, float x, float y, float width, float height) {
  return OxMovieDrawRect(RecordOf(movie), x, y, width, height);
}

void MoviePause(void* movie) { OxMoviePause(RecordOf(movie)); }
void MovieResume(void* movie) { OxMovieResume(RecordOf(movie)); }
void MovieFinish(void* movie) { OxMovieFinish(RecordOf(movie)); }
float MovieTime(void* movie) { return OxMovieGetTime(RecordOf(movie)); }
void MovieSetTime(void* movie, float seconds) { OxMovieSetTime(RecordOf(movie), seconds); }
float MovieDuration(void* movie) { return OxMovieGetDuration(RecordOf(movie)); }

bool MovieLoop(void* movie) {
  const TMovie* player = PlayerOf(movie);
  return player && player->GetLoop();
}

void MovieSetLoop(void* movie, bool loop) {
  if (TMovie* player = PlayerOf(movie)) player->SetLoop(loop);
}

int32_t MovieBlend(void* movie) {
  const TMovie* player = PlayerOf(movie);
  return player && player->GetBlend() ? 1 : 0;
}

void MovieSetBlend(void* movie, int32_t blend) {
  if (TMovie* player = PlayerOf(movie)) player->SetBlend(blend);
}

void MovieColor(float* result, void* movie) {
  const TMovie* player = PlayerOf(movie);
  const uint32_t packed = player && player->GetColor() ? *player->GetColor() : 0;
  for (int channel = 0; channel < 4; ++channel)
    result[channel] = static_cast<float>((packed >> (8 * channel)) & 0xFF) * (1.0f / 255.0f);
}

void MovieSetColor(void* movie, const float* color) {
  if (TMovie* player = PlayerOf(movie))
    player->SetColor(ChannelByte(color[0]), ChannelByte(color[1]), ChannelByte(color[2]), ChannelByte(color[3]));
}

void* MovieCallback(void* movie) {
  TMovie* player = PlayerOf(movie);
  void* callback = player ? *CallbackSlot(*player) : nullptr;
  StructIncref(callback);
  return callback;
}

void MovieSetCallback(void* movie, void* callback) {
  if (TMovie* player = PlayerOf(movie)) ObjectAssign(CallbackSlot(*player), callback);
}

void MovieDestroy(void* movie) {
  ox_Movie* record = RecordOf(movie);
  if (!record) return;
  // A movie the record owns goes with it, and with the movie the reference on its callback.
  if (record->refCount == 1 && record->ownsMovie && record->movie) ObjectAssign(CallbackSlot(*record->movie), nullptr);
  record->Release();
}
