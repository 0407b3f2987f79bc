// Atlas text: pages and regions as read, their texture coordinates, and skeletons whose
// attachments come from an atlas.
#include "platform/spine/atlas.h"

#include <gtest/gtest.h>

#include "platform/spine/skeletonjson.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/support.h"

namespace {

using spinetest::FixturePath;

// Reads the fixture atlas and checks its pages, its regions with their texture coordinates, and
// the attachments a skeleton reader builds from them. Text goes through ReadAtlas into
// spine::Atlas, whose address is then given to SkeletonJson, which looks regions up by name. The
// directory "figures" passed here comes back in front of the page's texture path. An attachment's
// renderer object is the atlas's own region, so the atlas has to outlive the skeleton data made
// with it.
spine::Atlas ReadAtlas(const std::string& text) { return spine::Atlas(text.data(), text.size(), "figures"); }

TEST(SpineAtlas, PagesAndRegionsAsOneTable) {
  const auto atlas = ReadAtlas(testsupport::ReadFileBytes(FixturePath("figure.atlas")));
  ASSERT_EQ(atlas.getError(), "");
  ASSERT_EQ(atlas.getPages().size(), 2u);
  EXPECT_EQ(atlas.getPages()[0]->name, "figure.png");
  EXPECT_EQ(atlas.getPages()[0]->texturePath, "figures/figure.png");
  EXPECT_EQ(atlas.getPages()[0]->width, 256);
  EXPECT_EQ(atlas.getPages()[0]->height, 128);
  EXPECT_EQ(atlas.getPages()[1]->name, "extra.png");
  struct Row {
    const char* name;
    // page is a position in getPages(); width and height are those of the upright picture, also
    // where the region is stored turned.
    int page, x, y, width, height, offsetX, offsetY, originalWidth, originalHeight, degrees, index;
    float u, v, u2, v2;
  };
  // The coordinates are pixels divided by the size of the region's own page. For arm, u2 is (2 +
  // 40) / 256 and v2 is (4 + 20) / 128. A region turned by 90 swaps its sides first: badge is 16 x
  // 8 but covers 8 x 16, so on its 64 x 64 page u2 is (10 + 8) / 64 and v2 is (12 + 16) / 64.
  const Row rows[] = {
      {"arm", 0, 2, 4, 40, 20, 3, 1, 48, 24, 0, -1, 2 / 256.f, 4 / 128.f, 42 / 256.f, 24 / 128.f},
      // Stored turned: it covers 16 x 30 on the page.
      {"hand", 0, 50, 4, 30, 16, 0, 0, 30, 16, 90, -1, 50 / 256.f, 4 / 128.f, 66 / 256.f, 34 / 128.f},
      {"walk", 0, 100, 60, 20, 20, 0, 0, 20, 20, 0, 3, 100 / 256.f, 60 / 128.f, 120 / 256.f, 80 / 128.f},
      {"badge", 1, 10, 12, 16, 8, 1, 2, 20, 12, 90, -1, 10 / 64.f, 12 / 64.f, 18 / 64.f, 28 / 64.f},
  };
  // Rows and regions are matched by position, so the count must agree before the loop indexes
  // both.
  ASSERT_EQ(atlas.getRegions().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const spine::AtlasRegion& region = *atlas.getRegions()[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(region.name, row.name);
    EXPECT_EQ(region.page, atlas.getPages()[size_t(row.page)].get());
    EXPECT_EQ(region.x, row.x);
    EXPECT_EQ(region.y, row.y);
    EXPECT_EQ(region.width, row.width);
    EXPECT_EQ(region.height, row.height);
    EXPECT_EQ(region.offsetX, row.offsetX);
    EXPECT_EQ(region.offsetY, row.offsetY);
    EXPECT_EQ(region.originalWidth, row.originalWidth);
    EXPECT_EQ(region.originalHeight, row.originalHeight);
    EXPECT_EQ(region.degrees, row.degrees);
    EXPECT_EQ(region.rotate, row.degrees == 90);
    EXPECT_EQ(region.index, row.index);
    EXPECT_FLOAT_EQ(region.u, row.u);
    EXPECT_FLOAT_EQ(region.v, row.v);
    EXPECT_FLOAT_EQ(region.u2, row.u2);
    EXPECT_FLOAT_EQ(region.v2, row.v2);
  }
  EXPECT_EQ(atlas.findRegion("walk"), atlas.getRegions()[2].get());
  EXPECT_EQ(atlas.findRegion("missing"), nullptr);
}

TEST(SpineAtlas, PagesDisposeTheirRendererObjects) {
  // Static, so that the lambda below can count without a capture. It is set to 0 separately
  // because a static keeps its value when the test is repeated in one process.
  static int disposed = 0;
  disposed = 0;
  {
    const auto atlas = ReadAtlas(testsupport::ReadFileBytes(FixturePath("figure.atlas")));
    // The page's address merely serves as a non-null object; the callback ignores it and counts.
    // The inner block ends the atlas's life, and its two pages give the count of 2.
    for (const auto& page : atlas.getPages())
      page->setRendererObject(page.get(), [](void*) { ++disposed; });
    EXPECT_EQ(disposed, 0);
  }
  EXPECT_EQ(disposed, 2);
}

// Region attachments take the atlas region's size, offsets and rotated texture corners;
// meshes map their uvs into the region.
TEST(SpineAtlas, AttachmentsFromAtlasRegions) {
  auto atlas = ReadAtlas(testsupport::ReadFileBytes(FixturePath("figure.atlas")));
  // "path" names the region when it differs from the attachment's name: turned and cloth both take
  // hand, while arm is found by its own name. The skins are an object here and a list in the next
  // test, and both forms are read.
  const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
    "skins": {"default": {"s": {
      "arm": {"width": 96, "height": 48},
      "turned": {"path": "hand", "width": 30, "height": 16},
      "cloth": {"type": "mesh", "path": "hand", "uvs": [0, 0, 1, 0, 1, 1], "vertices": [0, 0, 1, 0, 1, 1],
                "triangles": [0, 1, 2]}}}}})";
  spine::SkeletonJson reader(&atlas);
  auto data = reader.readSkeletonData(json.data(), json.size());
  ASSERT_TRUE(data) << reader.getError();
  const spine::Skin& skin = *data->getDefaultSkin();

  auto* arm = dynamic_cast<spine::RegionAttachment*>(skin.getAttachment(0, "arm"));
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->getRendererObject(), atlas.findRegion("arm"));
  // 48 x 24 shown 96 x 48: twice the stripped 40 x 20 rectangle, 3 and 1 pixels in.
  const float expectedOffset[8] = {-42, -22, -42, 18, 38, 18, 38, -22};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(arm->getOffset()[i], expectedOffset[i]) << i;
  // Same corner order as the offsets. v grows downwards, so the bottom corners carry the larger
  // value, 24 / 128.
  const float armUVs[8] = {2 / 256.f, 24 / 128.f, 2 / 256.f, 4 / 128.f, 42 / 256.f, 4 / 128.f, 42 / 256.f, 24 / 128.f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(arm->getUVs()[i], armUVs[i]) << i;

  auto* turned = dynamic_cast<spine::RegionAttachment*>(skin.getAttachment(0, "turned"));
  ASSERT_NE(turned, nullptr);
  // Turned clockwise on the page: the picture's bottom-left lies at the rectangle's top-left.
  const float u = 50 / 256.f, v = 4 / 128.f, u2 = 66 / 256.f, v2 = 34 / 128.f;
  const float turnedUVs[8] = {u, v, u2, v, u2, v2, u, v2};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(turned->getUVs()[i], turnedUVs[i]) << i;

  auto* cloth = dynamic_cast<spine::MeshAttachment*>(skin.getAttachment(0, "cloth"));
  ASSERT_NE(cloth, nullptr);
  // In a turned region the mesh's x runs down the page and its y runs from right to left: u is u2
  // - y * (u2 - u) and v is v + x * (v2 - v). The mesh's (1, 0) therefore lands at (u2, v2).
  const std::vector<float> clothUVs = {u2, v, u2, v2, u, v2};
  ASSERT_EQ(cloth->getUVs().size(), clothUVs.size());
  for (size_t i = 0; i < clothUVs.size(); ++i) EXPECT_FLOAT_EQ(cloth->getUVs()[i], clothUVs[i]) << i;
}

// Without a "path" the attachment's name, leg, is what gets looked up. One missing region refuses
// the whole skeleton, not just that attachment.
TEST(SpineAtlas, AMissingRegionRefusesTheSkeleton) {
  auto atlas = ReadAtlas(testsupport::ReadFileBytes(FixturePath("figure.atlas")));
  const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
    "skins": [{"name": "default", "attachments": {"s": {"leg": {}}}}]})";
  spine::SkeletonJson reader(&atlas);
  EXPECT_EQ(reader.readSkeletonData(json.data(), json.size()), nullptr);
  EXPECT_EQ(reader.getError(), "Region not found in atlas: leg (region attachment: leg)");
}

}  // namespace
