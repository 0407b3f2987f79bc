// TPictureIO: a picture that loads its file (plain or packed), decodes it, uploads it onto the
// atlas and draws itself.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "assets/pictures/picturemem.h"

class TAtlasSprite;
class TFile;
class TFramebuffer;
class TShader;
struct TMatrix3;
class TPictureFormat;
class TPicturePreloader;
class TPicturePreloadQueue;
class TString;

/// Where a picture is in background loading; read and written under one process-wide mutex.
enum TPicturePreloadState : int32_t {
  ePreloadNone = 0,
  ePreloadQueued = 1,     // waiting in the pending queue
  ePreloadLoading = 2,    // a preloader thread owns it
  ePreloadLoaded = 3,     // decoded, in the done queue
  ePreloadCollected = 4,  // taken by the main thread, pixels not yet taken over
  ePreloadFinished = 5,   // taken over, cancelled or abandoned
};

/// What LoadFile and EnsureLoaded do with the decoded pixels.
enum TPictureLoadMode : int {
  eLoadUpload = 0,      // upload, sharing a cached texture, and drop the pixels
  eLoadKeepPixels = 1,  // upload a texture of its own and keep the pixels
  eLoadDecodeOnly = 2,  // keep the pixels, no texture
};

class TPictureIO : public TPictureMEM {
public:
  TPictureIO();
  TPictureIO(const TSprite& sprite, bool wantHitMask);
  ~TPictureIO() override;

  /// Nothing when the description is equal; otherwise releases what the picture holds first.
  TSprite& operator=(const TSprite& other) override;
  /// Releases the pixels and forgets a failed load, keeping the description.
  void Clear();

  /// Opens the file, recognises its format and reads its size; `format` keeps the reader.
  bool ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& format);
  /// Decodes the file at `path` and, unless decoding only, uploads it; logs and sets the
  /// failure flag on error.
  bool LoadFile(const TString& path, int mode);
  /// Creates the texture from the pixels, through the renderer's sprite cache unless the pixels
  /// are kept. Without a renderer the pixels stay, in a buffer of the picture's own.
  bool Upload(bool keepPixels);
  /// Takes the texture the sprite cache holds under the picture's key; false when there is none.
  bool AdoptCachedTexture();
  /// Cancels a background load and drops the texture reference; the last one frees it.
  void ReleaseTexture();
  TAtlasSprite* GetAtlasSprite() const { return atlasSprite_; }
  /// Texture memory as the renderer counts it; 0 without a texture.
  int32_t GetTextureMemory() const;
  /// Uploads pixels decoded elsewhere as a texture of the picture's own; the caller keeps and
  /// frees them.
  bool UploadExternalPixels(uint8_t* pixels, int32_t width, int32_t height, int bytesPerTexel);
  /// Shows a render target's texture (not owned; it must outlive the picture's texture).
  bool WrapTexture(TFramebuffer* target, int32_t width, int32_t height);
  /// An empty texture to draw into later.
  bool CreateBlankTexture(int32_t width, int32_t height, int bytesPerTexel);
  /// Loads and uploads the whole rectangle, borders and all.
  bool LoadNoTrim(const std::string& path);

  // Drawing, main thread: each loads the picture first and draws nothing when it cannot.
  // Colours are packed 0xBBGGRR, alpha 0..1.
  /// At the picture's position, mirrored as its description says, additively when blending.
  void Draw(const TMatrix3& transform, uint32_t color, TShader* shader, float alpha, float scale);
  /// The whole picture stretched into a rectangle.
  void DrawNineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha);
  /// A rectangle of the picture, 1:1 at the picture's position.
  void DrawSourceRect(const TRect& source, uint32_t color, float alpha);
  /// 1 where the hit mask marks the 4 x 4 block under the point (picture pixels) transparent;
  /// 0 without a texture or a mask, and outside the picture.
  int IsTransparentAt(const TPoint& point) const;
  /// Makes sure the size is known, reading only the header. Always true.
  bool ReadSize();
  /// Reads another picture's header into this one and passes the size (and a decided mode) on.
  bool ReadHeaderFor(TPictureIO& other);
  /// WebP when `webp`, else PNG, with the buffer's alpha flag.
  bool SaveAs(const TString& path, bool webp);
  bool SaveWith(TPictureFormat& writer, const TString& path);
  /// "%s_%d_%d_%d_%d_%.2f": path, 0, mode, key colour, noTrim, scale.
  TString GetCacheKey() const;

  bool HasLoadFailed() const { return loadFailed_; }
  bool WantsHitMask() const { return wantHitMask_; }
  bool IsNoTrim() const { return noTrim_; }
  void SetNoTrim(bool on) { noTrim_ = on; }
  bool IsBlend() const { return blend_; }
  void SetBlend(bool on) { blend_ = on; }
  float GetScale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }

  /// Forgets every picture's failed load so that the next use tries again.
  static void ResetLoadFailures();
  static void SetCacheKeyWithFileTime(bool on);

  // Background loading. The main thread owns the picture except in state 2.
  int32_t GetPreloadState() const;
  void SetPreloadState(int32_t state);
  int32_t GetPreloadPriority() const { return preloadPriority_; }
  void SetPreloadPriority(int32_t priority) { preloadPriority_ = priority; }
  TPicturePreloader* GetPreloader() const { return preloader_; }
  void SetPreloader(TPicturePreloader* preloader) { preloader_ = preloader; }
  void SetPreloadQueue(TPicturePreloadQueue* queue) { queue_ = queue; }
  bool IsPreloadAborted() const { return abortPreload_; }
  void AbortPreload() { abortPreload_ = true; }
  /// Preloader thread: opens the file and reads the header; false for no picture.
  bool PreloadHeader(int32_t* width, int32_t* height);
  /// Preloader thread threadIndex: decodes into the read buffer, in a profiler section of that
  /// thread, then closes the file.
  bool PreloadDecode(int threadIndex);
  void CloseFile();
  /// Main thread: makes the picture drawable (or only decoded), waiting for (or taking back) a
  /// background load and uploading every other finished picture meanwhile. True when it has a
  /// texture (pixels when decoding only).
  bool EnsureLoaded(int mode);
  /// Takes the picture out of background loading and drops its pixels.
  void ReleasePreload();

private:
  void ReleaseAll();
  void Register();
  bool ReadPixels(TFile& file, TPictureFormat& format);
  bool IsLoadedFor(int mode) const;
  bool CreateTexture();
  void AttachHitMask(TAtlasSprite& sprite) const;
  /// Drops the texture reference, freeing the texture when it was the last.
  void DropSprite();
  void FinishPreload();
  /// Takes a sprite made for this picture in place of the one it holds.
  void TakeSprite(TAtlasSprite* sprite);

  bool loadFailed_ = false;
  bool wantHitMask_ = false;
  bool noTrim_ = false;
  bool blend_ = false;
  float scale_ = 1.0f;
  bool registered_ = false;
  std::unique_ptr<TFile> file_;
  std::unique_ptr<TPictureFormat> format_;
  int32_t preloadPriority_ = -1;
  int32_t preloadState_ = ePreloadNone;
  TPicturePreloader* preloader_ = nullptr;
  TPicturePreloadQueue* queue_ = nullptr;
  std::atomic<bool> abortPreload_{false};
  TAtlasSprite* atlasSprite_ = nullptr;  // holds one reference
};
