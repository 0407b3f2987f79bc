// TMovie: the list of open movies, opening a movie (also a packed one) and closing it, and
// the operations its owners call.
#include "sound/movie/movie.h"

#include <SDL.h>

extern "C" {
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/filename.h"
#include "files/gamefiles.h"
#include "files/memberpath.h"
#include "sound/audiodevice.h"
#include "sound/movie/moviecontext.h"
#include "sound/movie/moviereadthread.h"
#include "sound/movie/moviestate.h"
#include "sound/soundinterface.h"

// Manages a movie from construction to Close: the constructor lists it, Init gives it a state,
// Open fills the shared movie context and starts the stream, and Close takes all of this down
// again. The other calls work on state_ and do nothing or return a neutral value when there is
// none. Draw and Update call Close themselves once a refresh reports the end, so the state can be
// gone after either. Close first saves the stream indexes, packet counts and ended flag in
// played_, from which the getters then answer.
bool MoviePauseAllowed = true;

namespace {

// Created at first use, so a movie constructed during static initialisation finds it ready. The
// list has no lock: construct and close movies on one thread.
std::vector<TMovie*>& MovieList() {
  static std::vector<TMovie*> list;
  return list;
}

/// SDL's window-manager and user events stay off while any movie is open, and come back as
/// they were when the last one closes.
struct TEventSwitch {
  int holders = 0;
  Uint8 windowManager = SDL_ENABLE;
  Uint8 user = SDL_ENABLE;
};

TEventSwitch& EventSwitch() {
  static TEventSwitch events;
  return events;
}

void HoldEventSwitch() {
  TEventSwitch& events = EventSwitch();
  // Only the first holder saves the event states. A second one would read back SDL_IGNORE and the
  // last release would then restore that.
  if (events.holders++ > 0) return;
  events.windowManager = SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  events.user = SDL_EventState(SDL_USEREVENT, SDL_IGNORE);
}

void ReleaseEventSwitch() {
  TEventSwitch& events = EventSwitch();
  if (--events.holders > 0) return;
  SDL_EventState(SDL_SYSWMEVENT, events.windowManager);
  SDL_EventState(SDL_USEREVENT, events.user);
}

/// A movie part of the packed container, whose file starts with an enciphered head.
bool IsEncipheredMoviePart(const TString& path) {
  MemberAddress address;
  return ParseMemberPath(path, &address) && address.kind == kComposedMovies && address.part >= 0;
}

// GetColor returns a pointer, so a closed movie needs a colour that outlives the call.
const uint32_t kNoColor = 0;

}  // namespace

TMovie::TMovie() { MovieList().push_back(this); }

TMovie::~TMovie() {
  std::vector<TMovie*>& list = MovieList();
  // A movie that never had Init called has no state but is still listed, and must leave the list
  // before its memory goes. After an explicit Close neither condition holds.
  if (state_ || std::find(list.begin(), list.end(), this) != list.end()) Close();
}

const std::vector<TMovie*>& TMovie::OpenMovies() { return MovieList(); }

bool TMovie::Init(bool drawnByOwner) {
  // FFmpeg's stream dumps and warnings are for its own tools, not the player's standard error;
  // its errors still reach it.
  av_log_set_level(AV_LOG_ERROR);
  played_ = TPlayed();
  state_ = std::make_unique<TMovieState>();
  state_->drawnByOwner = drawnByOwner;
  return true;
}

bool TMovie::Open(const TString& path, TSoundInterface* sound, TFontManager* fonts, const TPoint* subtitlePosition,
                  const TString& subtitleLanguage, const TString& audioLanguage, bool encrypted,
                  const TSize* windowSize, int options, TPictureIO* pausePicture, int subtitleFont) {
  if (!state_) return true;
  // A second Open starts over on a fresh state rather than on a running read thread.
  if (state_->readThread || state_->streamClosed) Init(state_->drawnByOwner);
  state_->owner = this;
  // Set before anything can fail, so a movie that does not open gets its black frame too. Options
  // 0x100 asks for one, 0xFF does not.
  blackFrameAfterClose_ = ((options >> 8) & 0xFF) != 0;

  // Works on a copy of the current context; without a sound interface the earlier sound and volume
  // stay in it. It is stored before the stream opens because the audio thread reads its volume
  // from there.
  TMovieContext context = GetMovieContext();
  if (sound) {
    context.sound = sound;
    // The quieter setting wins: movie volume 80 and global volume 50 give 50.
    context.movieVolume =
        std::min(AskSoundInterface(*sound, SoundSignalGetMovieVolume), AskSoundInterface(*sound, SoundSignalGetGlobalVolume));
  }
  context.fonts = fonts;
  context.subtitleFont = subtitleFont;
  context.pausePicture = pausePicture;
  context.subtitleLanguage = subtitleLanguage;
  context.subtitlePosition = subtitlePosition ? *subtitlePosition : TPoint{-1, -1};
  context.windowSize = windowSize ? *windowSize : TSize{};
  context.audioLanguage = audioLanguage;
  SetMovieContext(context);

  TString normalised = wxFileName(path).GetFullPath();
  // The head of a packed movie part is deciphered as it is read: the game's file is never written.
  headEnciphered_ = encrypted && IsEncipheredMoviePart(normalised);
  state_->headEnciphered = headEnciphered_;
  if (!MakeMovieMemberName(normalised, &openFile_)) openFile_ = normalised;

  // Each movie holds the switch at most once, so opening it again does not add a hold that Close
  // would never release.
  if (!holdsEventSwitch_) HoldEventSwitch();
  holdsEventSwitch_ = true;
  moviePath_ = path;
  // Before the read thread starts: its first decoded picture sets the movie's own size.
  state_->width = context.windowSize.width;
  state_->height = context.windowSize.height;
  if (!MovieStreamOpen(*state_, ToUTF8(openFile_))) {
    Close();
    return true;
  }
  EnsureAudioDevice();
  return true;
}

// May be called repeatedly: the list entry, the state, the event hold and the black frame are each
// checked and cleared.
void TMovie::Close() {
  std::vector<TMovie*>& list = MovieList();
  auto listed = std::find(list.begin(), list.end(), this);
  if (listed != list.end()) list.erase(listed);
  if (state_) {
    // Has to happen before the state is closed and freed, since nothing else keeps these values.
    played_.ended = state_->ended;
    for (int kind = 0; kind < kMovieStreamKinds; ++kind) {
      played_.streamIndex[kind] = state_->streamIndex[kind];
      played_.packets[kind] = state_->packets[kind].GetReceivedPackets();
    }
    MovieStreamClose(*state_);
    MovieFreeTexture(*state_);
  }
  state_.reset();
  if (holdsEventSwitch_) ReleaseEventSwitch();
  holdsEventSwitch_ = false;
  // The flag is cleared as it is read, so a later Close draws no second black frame.
  if (std::exchange(blackFrameAfterClose_, false)) MovieDrawBlackFrame();
}

void TMovie::Pause() {
  // The stream only offers a toggle; without the check a second Pause would resume the movie.
  if (state_ && !state_->paused) MovieTogglePause(*state_);
}

void TMovie::Resume() {
  if (state_ && state_->paused) MovieTogglePause(*state_);
}

bool TMovie::IsPaused() const { return state_ && state_->paused; }
int TMovie::GetWidth() const {
  if (!state_) return 0;
  return state_->videoWidth > 0 ? state_->videoWidth.load() : state_->width.load();
}
int TMovie::GetHeight() const {
  if (!state_) return 0;
  return state_->videoHeight > 0 ? state_->videoHeight.load() : state_->height.load();
}

void TMovie::SetBlend(int mode) {
  if (state_) state_->blendMode = mode;
}

bool TMovie::GetBlend() const { return state_ && state_->blendMode != 0; }

void TMovie::SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  // r 1, g 2, b 3, a 4 pack to 0x04030201. Alpha is cast first because 128 and above would shift
  // into the sign bit of an int.
  if (state_) state_->tint = r | g << 8 | b << 16 | static_cast<uint32_t>(a) << 24;
}

const uint32_t* TMovie::GetColor() const { return state_ ? &state_->tint : &kNoColor; }

void TMovie::SetLoop(bool loop) {
  if (state_) state_->loop = loop;
}

bool TMovie::GetLoop() const { return state_ && state_->loop; }

float TMovie::GetDuration() const {
  if (!state_ || state_->ended) return 0;
  int64_t duration = state_->input.duration;
  if (duration == AV_NOPTS_VALUE || duration <= 0) return 0;
  // Microseconds are cut to whole milliseconds before becoming a float: 12345678 gives 12345 and
  // then 12.345 s.
  return static_cast<float>(duration / 1000) * 0.001f;
}

float TMovie::GetPosition() const {
  // A movie with sound alone reports 0, although its audio clock runs.
  if (!state_ || state_->streamIndex[kMovieVideo] < 0) return 0;
  return static_cast<float>(state_->audioClock.Get());
}

void TMovie::Seek(float seconds) {
  if (!state_) return;
  // The target is cut to whole milliseconds and passed in microseconds: 1.5 s becomes 1500000.
  MovieStreamSeek(*state_, static_cast<int64_t>(seconds * 1000) * 1000, false);
}

bool TMovie::HandleEvent(const SDL_Event& event) { return state_ && MovieHandleEvent(*state_, event); }

bool TMovie::Draw(float x, float y, float width, float height) {
  if (!state_) return false;
  float* destination = state_->destination;
  destination[0] = x;
  destination[1] = y;
  destination[2] = width;
  destination[3] = height;
  // The first Draw makes the movie owner-drawn, whatever Init was told; the rectangle is stored
  // before the refresh that uses it.
  state_->drawnByOwner = true;
  if (MovieRefresh(*state_, true)) return true;
  Close();
  return false;
}

bool TMovie::Update() {
  if (!state_) return false;
  if (MovieRefresh(*state_, false)) return true;
  Close();
  return false;
}

int TMovie::GetStreamIndex(int kind) const {
  if (kind < 0 || kind >= kMovieStreamKinds) return -1;
  // While the movie is open the index can change on another thread, hence the atomic load;
  // afterwards the saved copy answers.
  return state_ ? state_->streamIndex[kind].load() : played_.streamIndex[kind];
}

bool TMovie::HasChosenStreams() const { return state_ && state_->streamsChosen; }
bool TMovie::HasEnded() const { return state_ ? state_->ended.load() : played_.ended; }

int64_t TMovie::GetQueuedPackets(int kind) const {
  if (kind < 0 || kind >= kMovieStreamKinds) return 0;
  return state_ ? state_->packets[kind].GetReceivedPackets() : played_.packets[kind];
}

TMoviePicture TMovie::GetShownPicture() const {
  TMoviePicture shown;
  // Before a first picture there is nothing to peek at. The result below points into the queue's
  // frame and copies no pixels.
  if (!state_ || !state_->pictures.IsLastShown()) return shown;
  const TMovieQueueFrame& picture = *state_->pictures.PeekLast();
  shown.bytes = picture.picture.data();
  shown.size = picture.picture.size();
  shown.width = picture.width;
  shown.height = picture.height;
  shown.yuv = picture.yuv;
  shown.pts = picture.pts;
  return shown;
}
