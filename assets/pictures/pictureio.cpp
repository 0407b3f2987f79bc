// Loading pictures: recognising, reading headers, decoding, saving, and failed-load bookkeeping.
#include "assets/pictures/pictureio.h"

#include <algorithm>
#include <vector>

#include "assets/pictures/pictureformat.h"
#include "assets/pictures/picturepng.h"
#include "assets/pictures/picturewebp.h"
#include "assets/pictures/preloadqueue.h"
#include "base/clock.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/profile_sections.h"
#include "base/thread.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "graphics/renderer.h"

namespace {

// Most bytes of four-byte texels a picture file may declare: more than any screen needs, and
// refused before its buffer is asked for.
constexpr uint64_t kMaxPictureBytes = uint64_t{512} << 20;

// The pictures that have tried to load, so a reopened container can give failures a new try.
struct TRegistry {
  // Guards the list, because preloader threads register pictures too when a load fails.
  TMutex mutex;
  std::vector<TPictureIO*> pictures;
  bool withFileTime = false;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// One mutex serves the preload state of every picture. It may be taken while the registry's mutex
// is held, as ResetLoadFailures does, so never take the two the other way round.
TMutex& PreloadStateMutex() {
  static TMutex mutex;
  return mutex;
}

TString BareName(const TString& path) { return wxFileName(path).GetFullName(); }

// The player's renderer runs its queue without threads: pictures load when first drawn and no
// preload state is kept.
bool RendererPreloadsNothing() {
  // Without a renderer the stored state is still reported.
  if (!gRenderer) return false;
  const TPicturePreloadQueue* queue = gRenderer->GetPreloadQueue();
  return !queue || !queue->HasThreads();
}

}  // namespace

TPictureIO::TPictureIO() = default;

TPictureIO::TPictureIO(const TSprite& sprite, bool wantHitMask) : wantHitMask_(wantHitMask) {
  if (!(sprite == TSprite())) {
    TSprite::operator=(sprite);
    SetSize(0, 0);
  }
}

TPictureIO::~TPictureIO() {
  ReleaseTexture();
  if (registered_) {
    TRegistry& registry = Registry();
    TMutexLocker lock(&registry.mutex);
    // The registry holds plain pointers; one left behind would be followed by the next
    // ResetLoadFailures.
    std::erase(registry.pictures, this);
  }
  ReleaseBuffer();
}

TSprite& TPictureIO::operator=(const TSprite& other) {
  if (other == *this) return *this;
  // Releases before the new description is copied in, while the path still belongs to what is
  // held.
  ReleaseAll();
  TSprite::operator=(other);
  SetSize(0, 0);  // the new file's size is read again
  return *this;
}

void TPictureIO::Clear() { ReleaseAll(); }

void TPictureIO::ReleaseAll() {
  ReleaseTexture();
  loadFailed_ = false;
  noTrim_ = false;
  SetSize(0, 0);
  ReleaseBuffer();
}

void TPictureIO::Register() {
  // The flag keeps a picture that loads repeatedly from being listed twice.
  if (registered_) return;
  TRegistry& registry = Registry();
  TMutexLocker lock(&registry.mutex);
  registry.pictures.push_back(this);
  registered_ = true;
}

// On success the file stays open and the format keeps what it has read, since decoding continues
// on both. The caller closes them, also on failure.
bool TPictureIO::ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& format) {
  TString path = GetPath().ToWide();
  if (!OpenFileStream(file, path)) return false;
  format = CreatePictureFormat(file, path);
  int32_t width = 0, height = 0;
  if (!format || !format->ReadHeader(file, &width, &height)) return false;
  SetAlpha(true);  // every reader delivers four bytes per texel
  if (GetTransparency() == eTransparencyUndefined) SetTransparency(eTransparencyAlpha);
  // Only vector pictures change their size with the scale: 100 x 50 at 1.5 is decoded as 150 x 75.
  if (format->GetKind() == ePictureSVG && scale_ != 1.0f) {
    width = int32_t(float(width) * scale_);
    height = int32_t(float(height) * scale_);
  }
  // Negative sizes count as 0, and the 64-bit product cannot wrap even for the largest 32-bit
  // sides. 16384 x 8192 is exactly the limit and passes; one more row is refused.
  if (uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4 > kMaxPictureBytes) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Picture %s declares %dx%d pixels, more than the player takes; it is not loaded",
                 BareName(path).c_str(), int(width), int(height));
    return false;
  }
  SetSize(width, height);
  return true;
}

bool TPictureIO::LoadFile(const TString& path, int mode) {
  TStopWatch watch;
  GetPath() = TCharString::FromWideString(path);
  // A failed picture is not opened again until its flag is cleared, which saves reading a bad file
  // on every draw.
  if (loadFailed_ || path.empty()) return false;
  bool inScratch = false;
  if (mode == eLoadUpload) {
    // The renderer's scratch block only serves pixels that are dropped after the upload: the
    // next load overwrites it.
    inScratch = !GetReadBuffer() && gRenderer;
    if (inScratch) SetReadBuffer(&gRenderer->GetScratchBuffer());
    if (AdoptCachedTexture()) return true;
  }
  TFile file;
  std::unique_ptr<TPictureFormat> format;
  if (gLogLevel >= 3) LogMessage(3, L"loading image '%s'", path.c_str());
  bool ok = false;
  if (!ReadHeader(file, format)) {
    if (gLogLevel >= 1) LogMessage(1, L"Error reading header from image %s", BareName(path).c_str());
  } else {
    ok = ReadPixels(file, *format);
  }
  // The format is closed before the file it was reading from.
  if (format) format->Close();
  file.Close();
  int64_t readTime = 0;
  if (ok && mode != eLoadDecodeOnly) {
    readTime = watch.Time();
    // Restarted so that the log line below shows the upload apart from the reading. When there is
    // no upload, the watch keeps the whole time and the read time stays 0.
    watch.Start();
    ok = Upload(mode == eLoadKeepPixels);
  }
  // A large picture would otherwise hold its size of scratch for the rest of the game.
  if (inScratch) {
    // The scratch block belongs to the renderer, so the picture must let go of it before another
    // load writes there.
    SetReadBuffer(nullptr);
    gRenderer->TrimScratchBuffer();
  }
  if (gLogLevel >= 3)
    LogMessage(3, L"%dms for %s %dms to read", int(watch.Time()), path.c_str(), int(readTime));
  loadFailed_ = !ok;
  // Successful loads are listed as well as failed ones.
  Register();
  return ok;
}

bool TPictureIO::LoadNoTrim(const std::string& path) {
  // Set before loading because the flag is part of the cache key; it stays on until the picture is
  // released or the flag is changed.
  noTrim_ = true;
  wxFileName name;
  name.AssignUTF8(path);
  name.NormalizeSeparators();
  return LoadFile(name, eLoadUpload);
}

bool TPictureIO::ReadSize() {
  if ((GetWidth() != 0 && GetHeight() != 0) || !GetPath().IsSet() || loadFailed_) return true;
  TStopWatch watch;
  TFile file;
  std::unique_ptr<TPictureFormat> format;
  ReadHeader(file, format);
  if (format) format->Close();
  file.Close();
  // The header's result shows in the size: a width still 0 means it could not be read, and the
  // flag stops further attempts.
  if (GetWidth() == 0) loadFailed_ = true;
  if (gLogLevel >= 3)
    LogMessage(3, L"size valid '%s', %dms", GetPath().ToWide().c_str(), int(watch.Time()));
  return true;
}

// This picture serves as a helper and takes over the other's path. The other one is changed only
// when the header was read, and a transparency mode it already has is kept.
bool TPictureIO::ReadHeaderFor(TPictureIO& other) {
  GetPath() = other.GetPath();
  TFile file;
  std::unique_ptr<TPictureFormat> format;
  bool ok = ReadHeader(file, format);
  if (format) format->Close();
  file.Close();
  if (!ok) return false;
  other.SetSize(GetWidth(), GetHeight());
  if (other.GetTransparency() == eTransparencyUndefined) other.SetTransparency(GetTransparency());
  return true;
}

bool TPictureIO::SaveAs(const TString& path, bool webp) {
  std::unique_ptr<TPictureFormat> writer;
  if (webp) writer = std::make_unique<TPictureWebP>();
  else writer = std::make_unique<TPicturePNG>();
  bool ok = SaveWith(*writer, path);
  writer->Close();
  return ok;
}

bool TPictureIO::SaveWith(TPictureFormat& writer, const TString& path) {
  return writer.Save(path, *this, GetBufferWidth(), GetBufferHeight(), GetBytesPerTexel(),
                     HasAlpha());
}

TString TPictureIO::GetCacheKey() const {
  int32_t mode = GetTransparency();
  // The key colour counts only in colour-key mode, so pictures in other modes share a texture even
  // if their unused key colours differ.
  int32_t key = mode == eTransparencyColorKey ? GetTransparentColor() : 0;
  TString path = GetPath().ToWide();
  // The file time makes a changed file miss the old cache entry; pictures scaled by anything but 1
  // go without it.
  if (Registry().withFileTime && scale_ == 1.0f)
    return TString::Format(L"%s_%d_%d_%d_%d_%d_%.2f", path.c_str(), 0, mode, key, int(noTrim_),
                           int(GetModificationTime(path)), double(scale_));
  return TString::Format(L"%s_%d_%d_%d_%d_%.2f", path.c_str(), 0, mode, key, int(noTrim_),
                         double(scale_));
}

void TPictureIO::ResetLoadFailures() {
  TRegistry& registry = Registry();
  TMutexLocker lock(&registry.mutex);
  for (TPictureIO* picture : registry.pictures) {
    picture->loadFailed_ = false;
    // The list is emptied below, so the flag must go too, or the next load would not list the
    // picture again.
    picture->registered_ = false;
    if (picture->GetPreloadState() == ePreloadFinished) {
      picture->SetPreloadState(ePreloadNone);
      picture->SetReadBuffer(nullptr);
    }
  }
  registry.pictures.clear();
}

void TPictureIO::SetCacheKeyWithFileTime(bool on) { Registry().withFileTime = on; }

bool TPictureIO::ReadPixels(TFile& file, TPictureFormat& format) {
  // The buffer takes its dimensions from the size ReadHeader has set, so the header must be read
  // first.
  if (!ReserveBuffer(true)) return false;
  if (format.Decode(file, *this)) return true;
  if (gLogLevel >= 1)
    LogMessage(1, L"Error reading data from image %s", BareName(GetPath().ToWide()).c_str());
  // Dropping half-decoded pixels matters because IsLoadedFor takes the presence of pixels as
  // success.
  ReleaseBuffer();
  return false;
}

int32_t TPictureIO::GetPreloadState() const {
  if (RendererPreloadsNothing()) return ePreloadNone;
  TMutexLocker lock(&PreloadStateMutex());
  return preloadState_;
}

void TPictureIO::SetPreloadState(int32_t state) {
  TMutexLocker lock(&PreloadStateMutex());
  preloadState_ = state;
}

bool TPictureIO::PreloadHeader(int32_t* width, int32_t* height) {
  if (loadFailed_ || !GetPath().IsSet()) return false;
  // An open file means the header was already read, so a repeated call just returns the known
  // size. File and format stay open for PreloadDecode.
  if (!file_) {
    file_ = std::make_unique<TFile>();
    if (gLogLevel >= 3) LogMessage(3, L"loading image '%s'", GetPath().ToWide().c_str());
    if (!ReadHeader(*file_, format_)) {
      CloseFile();
      loadFailed_ = true;
      Register();
      return false;
    }
  }
  *width = GetWidth();
  *height = GetHeight();
  return true;
}

bool TPictureIO::PreloadDecode(int thread) {
  bool ok = false;
  {
    TProfileSectionScope section(pcLoading, GetPath().CStr(), thread);
    // False as well when PreloadHeader has not opened the file; the picture then counts as failed.
    ok = format_ && file_ && ReadPixels(*file_, *format_);
  }
  if (!ok) {
    loadFailed_ = true;
    Register();
  }
  // Closes on success too, since the decoded pixels no longer need the file.
  CloseFile();
  return ok;
}

// Both pointers are reset, so calling it again does nothing.
void TPictureIO::CloseFile() {
  if (format_) format_->Close();
  format_.reset();
  if (file_) file_->Close();
  file_.reset();
}

bool TPictureIO::IsLoadedFor(int mode) const {
  return mode == eLoadDecodeOnly ? GetPixels() != nullptr : atlasSprite_ != nullptr;
}

bool TPictureIO::EnsureLoaded(int mode) {
  int32_t state = GetPreloadState();
  // Having pixels is not enough while a background load runs, because a thread may still be
  // writing them; the state must be settled as well.
  if (IsLoadedFor(mode) && (state == ePreloadNone || state == ePreloadFinished)) return true;
  TProfileSectionScope section(pcLoading, GetPath().CStr(), -1);
  // If the picture was still pending, RemovePending takes it back and it is loaded on this thread
  // further down. Otherwise the wait below applies.
  if (state != ePreloadNone && queue_ && GetPath().IsSet() && !queue_->RemovePending(this)) {
    // A thread has it, or has finished it: wait, uploading whatever else is done.
    queue_->Prioritise(this);
    while (GetPreloadState() != ePreloadFinished) {
      queue_->TakeDone();
      // Checked again because TakeDone may just have finished this picture, and sleeping would
      // then waste 5 ms.
      if (GetPreloadState() != ePreloadFinished) SleepMs(5);
    }
    // A background load that failed is not repeated here; the caller gets false.
    return IsLoadedFor(mode);
  }
  if (loadFailed_ || !GetPath().IsSet()) return IsLoadedFor(mode);
  SetPreloadState(ePreloadNone);
  // LoadFile uses the renderer's scratch block only when no read buffer is set, so one left from
  // preloading has to be detached.
  SetReadBuffer(nullptr);
  LoadFile(GetPath().ToWide(), mode);
  return IsLoadedFor(mode);
}

void TPictureIO::ReleasePreload() {
  if (queue_) {
    // Cancelled before CloseFile below, because the file and format belong to the preloader thread
    // while it is loading.
    queue_->Cancel(this);
    // Without threads nothing takes queued pictures, and the queue must not keep this one.
    queue_->RemovePending(this);
  }
  SetPreloadState(ePreloadNone);
  // Cleared so that a later preload of the same picture does not start out aborted.
  abortPreload_ = false;
  CloseFile();
  SetReadBuffer(nullptr);
}
