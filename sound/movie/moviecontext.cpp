// The movie context, guarded because the read threads read the languages.
#include "sound/movie/moviecontext.h"

#include <mutex>

#include "sound/soundinterface.h"

namespace {

// Keeps a single context behind one mutex. Readers get copies and a writer replaces the whole, so
// no reference leaves the lock and no reader sees half an update.
struct TGuardedContext {
  std::mutex mutex;
  TMovieContext context;
};

TGuardedContext& Guarded() {
  static TGuardedContext guarded;
  return guarded;
}

}  // namespace

TMovieContext GetMovieContext() {
  std::lock_guard<std::mutex> lock(Guarded().mutex);
  return Guarded().context;
}

void SetMovieContext(const TMovieContext& context) {
  std::lock_guard<std::mutex> lock(Guarded().mutex);
  Guarded().context = context;
}

// Converts under the lock, so both languages come from the same SetMovieContext call.
TMovieLanguages MovieContextLanguages() {
  std::lock_guard<std::mutex> lock(Guarded().mutex);
  return {ToUTF8(Guarded().context.audioLanguage), ToUTF8(Guarded().context.subtitleLanguage)};
}

int AskSoundInterface(TSoundInterface& sound, int code) {
  TSignalMessage message;
  message.code = code;
  TSignalMessage answer;
  sound.HandleSignal(message, answer);
  return answer.value1;
}
