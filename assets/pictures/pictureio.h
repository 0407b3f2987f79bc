// TPictureIO: a picture that loads its file (plain or packed) and decodes it into its buffer.
#pragma once

#include <memory>

#include "assets/pictures/picturemem.h"

class TFile;
class TPictureFormat;
class TString;

class TPictureIO : public TPictureMEM {
public:
  TPictureIO() = default;
  TPictureIO(const TSprite& sprite, bool wantHitMask);
  ~TPictureIO() override;

  /// Nothing when the description is equal; otherwise releases what the picture holds first.
  TSprite& operator=(const TSprite& other) override;
  /// Releases the pixels and forgets a failed load, keeping the description.
  void Clear();

  /// Opens the file, recognises its format and reads its size; `format` keeps the reader.
  bool ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& format);
  /// Decodes the file at `path` into the buffer; logs and sets the failure flag on error.
  bool LoadFile(const TString& path);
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

private:
  void ReleaseAll();
  void Register();

  bool loadFailed_ = false;
  bool wantHitMask_ = false;
  bool noTrim_ = false;
  bool blend_ = false;
  float scale_ = 1.0f;
  bool registered_ = false;
};
