// Preparing models on the OpenGL ES back end of a headless context: the vertex records as
// tables, the buffers a model uploads (loose and packed alike), the mesh, bone and texture
// checks with their messages.
#include <gtest/gtest.h>

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/models3d/model3d.h"
#include "assets/models3d/model_mesh.h"
#include "base/digest.h"
#include "files/composedfile.h"
#include "files/gamefiles.h"
#include "graphics/gles/glsubsystem.h"
#include "tests/assets/skeleton/watched_buffer.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

// Checks model preparation at two levels: hand-built one-triangle scenes go straight through
// BuildMeshData to test the vertex records, and real model files go through Load and Prepare on a
// GL context. For the second kind, a recording back end stands behind gGraphicsSubSystem and keeps
// the bytes of buffer uploads in order. Tests then compare sizes, contents or digests by position:
// three quad uploads come from Load, then indices and vertices for a mesh, and last the shadow
// quad. Tests that count positions clear the record before loading, since anything uploaded
// earlier would shift them.
const std::string kModels = "/usr/share/assimp/models/";

struct TUpload {
  bool isIndex;
  std::string bytes;
};

// The back end, keeping every buffer upload in order.
class TUploadRecorderGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  // Still creates the real GL buffer, but wraps it so that written data is also copied into
  // uploads. The callback holds this, so buffers must not be written once the recorder is gone.
  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override {
    const auto keep = [this](bool index, int bytes, const void* data) {
      // The length is passed explicitly because vertex and index data contain zero bytes, at which
      // a plain C string would end.
      uploads.push_back({index, std::string(static_cast<const char*>(data), static_cast<size_t>(bytes))});
      return true;
    };
    return new TWatchedBuffer(TGraphicsSubSystemGL::CreateBuffer(isIndex, isDynamic, sizeBytes), keep, [] { return true; });
  }
  std::vector<TUpload> uploads;
};

class ModelPrepare : public ::testing::Test {
protected:
  // The context comes first because the back end is built on its window, and the global is set
  // before Init. A failed ASSERT here skips the test body, but TearDown still runs, so it has to
  // cope with a back end that was never made.
  void SetUp() override {
    context_ = std::make_unique<TGLTestContext>(64, 64);
    ASSERT_EQ(context_->Error(), "");
    backEnd_ = std::make_unique<TUploadRecorderGL>(context_->Window());
    gGraphicsSubSystem = backEnd_.get();
    ASSERT_TRUE(backEnd_->Init());
  }
  // Undoes SetUp in reverse. The global is cleared before the back end is deleted so that it never
  // dangles, and the context goes last because the back end was given its window. Containers
  // opened by a test are closed here too, so they do not carry over into the next one.
  void TearDown() override {
    CloseComposedFiles();
    gGraphicsSubSystem = nullptr;
    backEnd_.reset();
    context_.reset();
  }
  std::unique_ptr<TModel3D> Loaded(const std::string& path) {
    auto model = std::make_unique<TModel3D>();
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failure
    // the caller still gets the model object, just without a successful load.
    EXPECT_TRUE(model->Load(FromUTF8(path.c_str()), TQelObjRef())) << path;
    return model;
  }
  /// The md5 of each upload after the model's first three (its quads).
  std::vector<std::string> PreparedUploads(const std::string& path) {
    // Cleared before loading, not before Prepare: Load itself uploads the three quads that the
    // loop below skips by starting at 3.
    backEnd_->uploads.clear();
    const std::unique_ptr<TModel3D> model = Loaded(path);
    EXPECT_TRUE(model->Prepare());
    std::vector<std::string> sums;
    for (size_t i = 3; i < backEnd_->uploads.size(); ++i) sums.push_back(MD5Hex(backEnd_->uploads[i].bytes));
    return sums;
  }
  static std::string MD5Hex(const std::string& bytes) {
    // The returned string is released with free, so it is copied first; a null result becomes an
    // empty sum.
    char* hex = MD5OfData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    const std::string sum = hex ? hex : "";
    free(hex);
    return sum;
  }

  std::unique_ptr<TGLTestContext> context_;
  std::unique_ptr<TUploadRecorderGL> backEnd_;
  testsupport::TempDir dir_;
};

TEST(ModelVertex, TheRecordHasTheSeventyTwoByteLayoutOfTheShaders) {
  // The offsets leave 16 bytes for position, 12 for normal, 4 for color, 8 for uv and 16 for
  // boneIndices. With the total of 72, boneWeights gets the last 16, from 56 on.
  const std::pair<size_t, size_t> fields[] = {
      {offsetof(TModelVertex, position), 0},     {offsetof(TModelVertex, normal), 16},
      {offsetof(TModelVertex, color), 28},       {offsetof(TModelVertex, uv), 32},
      {offsetof(TModelVertex, boneIndices), 40}, {offsetof(TModelVertex, boneWeights), 56},
  };
  for (const auto& [offset, expected] : fields) EXPECT_EQ(offset, expected);
  EXPECT_EQ(sizeof(TModelVertex), 72u);
}

// A one-triangle mesh to build records from: three vertices with normals, no colours.
struct TTriangleScene {
  // Everything is allocated with new because the aiScene destructor deletes its meshes, and they
  // their arrays and faces; mesh is only a borrowed pointer into scene. The indices 2, 0, 1 are
  // deliberately unsorted so that a test can see their order being kept.
  TTriangleScene() {
    mesh = new aiMesh;
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->mNormals = new aiVector3D[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->mNumFaces = 1;
    mesh->mFaces = new aiFace[1];
    mesh->mFaces[0].mNumIndices = 3;
    mesh->mFaces[0].mIndices = new unsigned[3]{2, 0, 1};
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1]{mesh};
  }
  // Call at most once per scene, as a second call would overwrite the array without freeing it. A
  // null diffuse gives a material that lacks the colour property. The mesh's material index is 0
  // by default, so it refers to this material.
  void AddMaterial(const aiColor4D* diffuse) {
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial};
    if (diffuse) scene.mMaterials[0]->AddProperty(diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
  }
  /// `bones` bones; each weight list gives the vertices of one bone, weight 0.25.
  void AddBones(const std::vector<std::vector<unsigned>>& weights) {
    mesh->mNumBones = static_cast<unsigned>(weights.size());
    mesh->mBones = new aiBone*[weights.size()];
    for (size_t b = 0; b < weights.size(); ++b) {
      aiBone* bone = mesh->mBones[b] = new aiBone;
      bone->mNumWeights = static_cast<unsigned>(weights[b].size());
      bone->mWeights = new aiVertexWeight[weights[b].size()];
      for (size_t w = 0; w < weights[b].size(); ++w) bone->mWeights[w] = aiVertexWeight(weights[b][w], 0.25f);
    }
  }
  // The data is returned even when the build is expected to be refused; such callers should ignore
  // it.
  TModelMeshData Built(bool expectBuilt = true) {
    TModelMeshData data;
    EXPECT_EQ(BuildMeshData(scene, *mesh, data), expectBuilt);
    return data;
  }
  aiScene scene;
  aiMesh* mesh;
};

TEST(ModelVertex, ColoursComeFromTheVerticesElseTheDiffuseColourElseGrey) {
  struct TCase {
    const char* what;
    bool vertexColours;
    int material;  // 0 none, 1 with diffuse, 2 without diffuse, 3 index out of range
    uint8_t expected[4];
  };
  // Channels are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, 0.25 gives
  // 63.75 and so 63. The diffuse colour 0.2, 0.4, 0.6 gives 51, 102, 153, while its alpha of 0.1
  // is ignored in favour of 255.
  const TCase cases[] = {
      {"vertex colours win", true, 1, {127, 255, 63, 191}},
      {"the diffuse colour, opaque", false, 1, {51, 102, 153, 255}},
      {"a material without diffuse colour", false, 2, {127, 127, 127, 255}},
      {"no material", false, 0, {127, 127, 127, 255}},
      {"a material index past the materials", false, 3, {127, 127, 127, 255}},
  };
  const aiColor4D diffuse(0.2f, 0.4f, 0.6f, 0.1f);
  for (const TCase& c : cases) {
    TTriangleScene triangle;
    if (c.material == 1 || c.material == 3) triangle.AddMaterial(&diffuse);
    if (c.material == 2) triangle.AddMaterial(nullptr);
    // One material exists, so index 1 is the first invalid one. That material has a diffuse
    // colour, so wrongly falling back to it would show as 51, 102, 153 instead of grey.
    if (c.material == 3) triangle.mesh->mMaterialIndex = 1;
    if (c.vertexColours) {
      triangle.mesh->mColors[0] = new aiColor4D[3];
      for (int i = 0; i < 3; ++i) triangle.mesh->mColors[0][i] = aiColor4D(0.5f, 1.0f, 0.25f, 0.75f);
    }
    const TModelMeshData data = triangle.Built();
    for (const TModelVertex& v : data.vertices)
      EXPECT_EQ(std::vector<uint8_t>(v.color, v.color + 4), std::vector<uint8_t>(c.expected, c.expected + 4)) << c.what;
  }
}

TEST(ModelVertex, TextureCoordinatesMirrorTheMagnitudeOfV) {
  TTriangleScene triangle;
  triangle.mesh->mNumUVComponents[0] = 2;
  triangle.mesh->mTextureCoords[0] = new aiVector3D[3]{{0.1f, 0.25f, 0}, {0.5f, -0.25f, 0}, {1.0f, 1.0f, 0}};
  const TModelMeshData data = triangle.Built();
  // The result is 1 - |v|: 0.25 and -0.25 both give 0.75, where a plain 1 - v would turn -0.25
  // into 1.25. The u values pass through unchanged.
  const float expected[3][2] = {{0.1f, 0.75f}, {0.5f, 0.75f}, {1.0f, 0.0f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(data.vertices[i].uv[0], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(data.vertices[i].uv[1], expected[i][1]) << i;
  }
  TTriangleScene without;
  // Without texture coordinates the uv fields are zero, not left unset. Binding the loop to a
  // member of the returned temporary keeps the whole temporary alive for the loop.
  for (const TModelVertex& v : without.Built().vertices) EXPECT_EQ(v.uv[0] + v.uv[1], 0.0f);
  EXPECT_EQ(without.Built().indices, (std::vector<uint32_t>{2, 0, 1}));
}

TEST(ModelVertex, FourWeightsPassFiveRefuseTheMeshAndBonesBeyondSixtyAreBoneZero) {
  TTriangleScene four;
  // The outer position is the bone, the inner numbers are vertices: vertex 0 is weighted by bones
  // 0 to 3, vertex 1 by bone 1 and vertex 2 by bone 3.
  four.AddBones({{0}, {0, 1}, {0}, {0, 2}});
  const TModelMeshData data = four.Built();
  EXPECT_EQ(std::vector<float>(data.vertices[0].boneIndices, data.vertices[0].boneIndices + 4),
            (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(std::vector<float>(data.vertices[0].boneWeights, data.vertices[0].boneWeights + 4),
            (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
  // Slots fill from the front in bone order, so vertex 2 has bone 3 in its first slot and zero in
  // the unused second.
  EXPECT_EQ(std::vector<float>(data.vertices[2].boneIndices, data.vertices[2].boneIndices + 2), (std::vector<float>{3, 0}));
  TTriangleScene five;
  // All five bones weight vertex 0, one more than its four slots hold, so the build must return
  // false.
  five.AddBones({{0}, {0}, {0}, {0}, {0}});
  five.Built(false);
  // Bone 60 has no matrix in the shaders: its weight falls on bone 0, and the mesh still loads.
  TTriangleScene many;
  std::vector<std::vector<unsigned>> weights(62);
  weights[59] = {1};
  weights[60] = {1};
  weights[61] = {0};
  many.AddBones(weights);
  // Bone 59 is the last to keep its own number. Vertex 1 therefore holds 59, then 0 in place of
  // bone 60, then an unfilled slot.
  const TModelMeshData manyData = many.Built();
  EXPECT_EQ(std::vector<float>(manyData.vertices[1].boneIndices, manyData.vertices[1].boneIndices + 3),
            (std::vector<float>{59, 0, 0}));
}

TEST_F(ModelPrepare, AnAnimatedModelIsPreparedWithItsBuffersAndTargets) {
  const testsupport::TLogCapture log;
  backEnd_->uploads.clear();
  const std::unique_ptr<TModel3D> model = Loaded(kModels + "X/anim_test.x");
  ASSERT_GE(backEnd_->uploads.size(), 3u);
  std::vector<uint32_t> quad(6);
  ASSERT_EQ(backEnd_->uploads[2].bytes.size(), 24u);
  // Copied out because the bytes of a string are not guaranteed to be aligned for uint32_t. Six
  // indices of 4 bytes make the 24, forming two triangles that share the edge between corners 0
  // and 2.
  std::memcpy(quad.data(), backEnd_->uploads[2].bytes.data(), 24);
  EXPECT_EQ(quad, (std::vector<uint32_t>{1, 2, 0, 2, 3, 0}));
  ASSERT_TRUE(model->Prepare());
  EXPECT_TRUE(model->IsReady());
  // Preparing again succeeds and must upload nothing more; the count of six uploads below would
  // reveal a second round.
  EXPECT_TRUE(model->Prepare());
  ASSERT_EQ(model->GetMeshes().size(), 1u);
  const TModelMesh& mesh = *model->GetMeshes()[0];
  EXPECT_EQ(mesh.vertexCount, 485);
  EXPECT_EQ(mesh.faceCount, 840);
  EXPECT_EQ(mesh.boneCount, 4);
  EXPECT_EQ(mesh.positions.size(), 485u * 4);
  // The update that ends the preparation writes the shadow quad.
  ASSERT_EQ(backEnd_->uploads.size(), 6u);
  // Indices go up before vertices: 840 triangles of three 4-byte indices are 10080 bytes, and 485
  // records of 72 bytes are 34920.
  EXPECT_EQ(backEnd_->uploads[3].bytes.size(), 840u * 12);
  EXPECT_EQ(backEnd_->uploads[4].bytes.size(), 485u * 72);
  EXPECT_EQ(backEnd_->uploads[5].bytes.size(), 96u);
  ASSERT_NE(model->GetAnimator(), nullptr);
  EXPECT_EQ(model->GetOutputTarget()->GetWidth(), 1024);
  EXPECT_EQ(model->GetModelTarget()->GetHeight(), 1024);
  EXPECT_FLOAT_EQ(model->GetBoundsMin().y, -5.0f);
  EXPECT_FLOAT_EQ(model->GetBoundsMax().x, 1.0f);
  EXPECT_FLOAT_EQ(model->GetNormalizationFactor(), 1.0f / std::sqrt(54.0f));
  EXPECT_NE(log.Bytes().find("Model \"" + kModels + "X/anim_test.x\" loaded successfully."), std::string::npos) << log.Bytes();
}

TEST_F(ModelPrepare, APackedModelUploadsTheBuffersOfTheLooseFile) {
  const std::vector<std::string> loose = PreparedUploads(kModels + "X/BCN_Epileptic.X");
  ASSERT_EQ(loose.size(), 3u * 2 + 1);  // three meshes' indices and vertices, the shadow quad
  testsupport::WriteFileBytes(dir_.File("game.qed"), "<game/>");
  // A copy is packed so that it can be deleted later without touching the installed model.
  std::filesystem::copy_file(kModels + "X/BCN_Epileptic.X", dir_.File("hero.x"));
  TComposedFile game;
  game.ResetForWriting(-1, kComposedMain, true);
  TString member;
  ASSERT_TRUE(game.AddFile(FromUTF8(dir_.File("game.qed").c_str()), &member, nullptr, 0));
  ASSERT_TRUE(game.Write(FromUTF8(dir_.File("game.qel").c_str()), L"PASSWORD", nullptr));
  ASSERT_TRUE(OpenPackedGame(FromUTF8(dir_.File("game.qel").c_str()), L"PASSWORD"));
  TComposedFile characters;
  characters.ResetForWriting(-1, kComposedCharacters, true);
  // Overwrites member, which from here on holds the name of the packed model rather than that of
  // the game file; the final load uses it.
  ASSERT_TRUE(characters.AddFile(FromUTF8(dir_.File("hero.x").c_str()), &member, nullptr, 0));
  ASSERT_TRUE(characters.Write(FromUTF8(dir_.File("characters.qc").c_str()), L"PASSWORD", nullptr));
  TGameComposedFiles containers;
  containers.characters = {1, FromUTF8(dir_.File("characters.qc").c_str())};
  OpenComposedFiles(containers, L"PASSWORD");
  // With the loose copy gone, the load below cannot be served from it and has to use the
  // container.
  std::filesystem::remove(dir_.File("hero.x"));
  const testsupport::TLogCapture log;
  EXPECT_EQ(PreparedUploads(ToUTF8(member)), loose) << ToUTF8(member) << "\n" << log.Bytes();
}

TEST_F(ModelPrepare, AMeshWithoutNormalsIsLeftOutWithItsMessage) {
  const testsupport::TLogCapture log;
  const std::unique_ptr<TModel3D> model = Loaded(kModels + "X/BCN_Epileptic.X");
  aiMesh& mesh = *model->GetScene()->mMeshes[1];
  aiVector3D* normals = mesh.mNormals;
  // The imported scene is altered in place. The pointer is put back straight after Prepare, before
  // any check can leave the test, so that the scene still owns its normals when it is released.
  mesh.mNormals = nullptr;
  const bool prepared = model->Prepare();
  mesh.mNormals = normals;
  EXPECT_TRUE(prepared);
  // The refused mesh keeps a null entry, so positions in the list still match the mesh numbers of
  // the scene. Code walking GetMeshes has to expect null.
  ASSERT_EQ(model->GetMeshes().size(), 3u);
  EXPECT_NE(model->GetMeshes()[0], nullptr);
  EXPECT_EQ(model->GetMeshes()[1], nullptr);
  EXPECT_NE(log.Bytes().find("Mesh 1 of model \"" + kModels + "X/BCN_Epileptic.X\" has no normals and is not loaded."),
            std::string::npos) << log.Bytes();
}

TEST_F(ModelPrepare, ABoneTheShadersCannotHoldRefusesTheModel) {
  const testsupport::TLogCapture log;
  const std::unique_ptr<TModel3D> model = Loaded(kModels + "X/anim_test.x");
  aiMesh& mesh = *model->GetScene()->mMeshes[0];
  // 61 bones, the last weighting vertex 0: the model's own four, then empty ones.
  std::vector<aiBone*> bones(mesh.mBones, mesh.mBones + mesh.mNumBones);
  // Owns the 57 extra bones that bring the model's four to 61; the mesh only borrows them while
  // Prepare runs.
  std::vector<std::unique_ptr<aiBone>> added;
  while (bones.size() < 61) bones.push_back(added.emplace_back(std::make_unique<aiBone>()).get());
  aiVertexWeight weight(0, 0.5f);
  added.back()->mNumWeights = 1;
  added.back()->mWeights = &weight;
  aiBone** own = mesh.mBones;
  const unsigned ownCount = mesh.mNumBones;
  mesh.mBones = bones.data();
  mesh.mNumBones = 61;
  const bool prepared = model->Prepare();
  // The scene must get its own bone array back before it is released, because the mesh destructor
  // deletes the array and its bones, which here belong to a vector and to added.
  mesh.mBones = own;
  mesh.mNumBones = ownCount;
  // The weight lives on the stack, and aiBone's destructor would call delete[] on it, so the
  // pointer is cleared before added goes out of scope.
  added.back()->mWeights = nullptr;
  added.back()->mNumWeights = 0;
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(model->IsReady());
  EXPECT_NE(log.Bytes().find("Model \"" + kModels + "X/anim_test.x\" has invalid bone weights and is not loaded."),
            std::string::npos) << log.Bytes();
}

TEST_F(ModelPrepare, TexturesLoadPerMaterialAndAMissingOneKeepsItsSlot) {
  const testsupport::TLogCapture log;
  const std::string texture = kModels + "X/test.png";
  {
    const std::unique_ptr<TModel3D> model = Loaded(kModels + "X/anim_test.x");
    // Two names for a model with one material: Prepare still succeeds, but it loads none of the
    // textures and logs the mismatch.
    model->SetTextureFiles({TCharString(texture.c_str()), TCharString(texture.c_str())});
    ASSERT_TRUE(model->Prepare());
    EXPECT_TRUE(model->GetTextures().empty());
    EXPECT_NE(log.Bytes().find("The number of textures in the QED file and the model file \"" + kModels +
                               "X/anim_test.x\" differ."),
              std::string::npos) << log.Bytes();
  }
  // The first pass uses an existing texture and the second a missing one. Both must give one
  // entry, null for the missing file, so that entries stay in step with the materials.
  for (const std::string& file : {texture, dir_.File("absent.png")}) {
    const std::unique_ptr<TModel3D> model = Loaded(kModels + "X/anim_test.x");
    model->SetTextureFiles({TCharString(file.c_str())});
    ASSERT_TRUE(model->Prepare());
    ASSERT_EQ(model->GetTextures().size(), 1u) << file;
    EXPECT_EQ(model->GetTextures()[0].texture != nullptr, file == texture) << file;
  }
  EXPECT_NE(log.Bytes().find("The texture file \"" + dir_.File("absent.png") + "\" of model \""), std::string::npos)
      << log.Bytes();
}

}  // namespace
