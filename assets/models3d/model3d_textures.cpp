// A model's textures: the file of each material, resolved beside the model, decoded and
// uploaded with mipmaps.
#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstring>

#include "assets/models3d/model3d.h"
#include "assets/pictures/pictureio.h"
#include "base/filename.h"
#include "base/log.h"
#include "graphics/graphicssubsystem.h"

namespace {

// Rows top-down without padding, as a texture upload takes them.
std::vector<uint8_t> TightRows(const TPictureIO& picture) {
  // A picture 3 texels wide with 4 bytes each has rows of 12 bytes, so row 2 starts at byte 24.
  // Copying row by row through GetRow makes the result independent of how the picture spaces its
  // own rows.
  const size_t rowBytes = static_cast<size_t>(picture.GetBufferWidth()) * picture.GetBytesPerTexel();
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(picture.GetBufferHeight()));
  for (int32_t y = 0; y < picture.GetBufferHeight(); ++y) {
    std::memcpy(&rows[rowBytes * static_cast<size_t>(y)], picture.GetRow(y), rowBytes);
  }
  return rows;
}

// Returns null when there is no graphics subsystem or it creates no texture; the caller then
// stores an entry that has a picture but no texture.
std::unique_ptr<TTexture> UploadTexture(const TPictureIO& picture, bool mipmaps) {
  std::unique_ptr<TTexture> texture(gGraphicsSubSystem ? gGraphicsSubSystem->CreateTexture() : nullptr);
  if (!texture) return nullptr;
  texture->Create(false, false, 0, 0, picture.GetBytesPerTexel(), picture.GetBufferWidth(), picture.GetBufferHeight());
  // The packed rows are a temporary that dies at the end of this statement, so Upload must be done
  // reading them when it returns.
  texture->Upload(TightRows(picture).data());
  // Mipmaps are derived from the full-size image, so they can only be generated after the upload.
  if (mipmaps) {
    texture->EnableMipmapFilter(false);
    texture->GenerateMipmaps();
  }
  return texture;
}

// The name stored in the model is UTF-8. Separators are normalised after joining, so that both the
// model's path and the stored name are covered.
TCharString ResolvedBeside(const TString& modelPath, const aiString& texture) {
  wxFileName resolved(wxFileName(modelPath).GetPath() + FromUTF8(texture.C_Str()));
  resolved.NormalizeSeparators();
  return TCharString(resolved);
}

}  // namespace

void TModel3D::LoadTextures() {
  if (!loaded_ || !scene_) return;
  // Three names for two materials load nothing at all, while two names for three materials pass.
  if (scene_->mNumMaterials < textureFiles_.size()) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"The number of textures in the QED file and the model file \"%s\" differ.", path_.c_str());
    return;
  }
  // Only the first list keeps its decoded pictures in memory; the second is needed just as
  // textures once uploaded.
  LoadTextureList(textureFiles_, textures_, true);
  LoadTextureList(secondTextureFiles_, secondTextures_, false);
}

// Gives one entry for each name, so into[i] belongs to files[i]. The picture pointer is set in
// every entry, even after a failure, but the texture may be null and has to be tested.
void TModel3D::LoadTextureList(const std::vector<TCharString>& files, std::vector<TModelTexture>& into,
                               bool keepPicture) {
  into.clear();
  for (const TCharString& file : files) {
    TModelTexture entry;
    entry.picture = std::make_unique<TPictureIO>();
    // A missing file keeps its slot, so the later materials still find their own textures.
    if (!entry.picture->LoadFile(file.ToWide(), eLoadDecodeOnly) || !entry.picture->GetPixels()) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"The texture file \"%s\" of model \"%s\" was not found.", file.ToWide().c_str(),
                   path_.c_str());
      // A fresh, empty picture replaces the one that failed, so nothing half loaded stays behind.
      entry.picture = std::make_unique<TPictureIO>();
    } else {
      // Prepare sets generateMipmaps_ before it calls LoadTextures, and this is where the flag
      // takes effect.
      entry.texture = UploadTexture(*entry.picture, generateMipmaps_);
      if (!keepPicture) entry.picture = std::make_unique<TPictureIO>();
    }
    into.push_back(std::move(entry));
  }
}

// More than a getter: it rebuilds both name lists from the scene, and LoadTextures later reads
// them. The caller receives a copy of the diffuse list; without a scene both lists end up empty.
std::vector<TCharString> TModel3D::GetTextureFileNames() {
  textureFiles_.clear();
  secondTextureFiles_.clear();
  if (!scene_) return textureFiles_;
  for (unsigned m = 0; m < scene_->mNumMaterials; ++m) {
    const aiMaterial* material = scene_->mMaterials[m];
    aiString diffuse;
    // A material without a diffuse texture gets an empty name, which keeps the list in order.
    if (material && material->GetTexture(aiTextureType_DIFFUSE, 0, &diffuse) == AI_SUCCESS)
      textureFiles_.push_back(ResolvedBeside(path_, diffuse));
    else
      textureFiles_.emplace_back();
    aiString normals;
    if (material && material->GetTexture(aiTextureType_NORMALS, 0, &normals) == AI_SUCCESS)
      secondTextureFiles_.push_back(ResolvedBeside(path_, normals));
  }
  return textureFiles_;
}

// Two entries, tex\a.png and an empty one, give 'tex\\a.png',''. Empty names stay in the text, so
// positions still match textureFiles_.
TString TModel3D::JoinTextureNames() const {
  TString joined;
  for (size_t i = 0; i < textureFiles_.size(); ++i) {
    if (i > 0) joined += L",";
    joined += L"'" + textureFiles_[i].ToWide() + L"'";
  }
  joined.Replace(L"\\", L"\\\\");
  return joined;
}
