// Pictures uploaded onto the atlas of a renderer in an off-screen context, drawn back 1:1 beside
// ImageMagick's decoding, shared through the sprite cache and uploaded after a preload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/pictures/preloadqueue.h"
#include "base/clock.h"
#include "tests/assets/pictures/uploadfixture.h"

namespace picturetest {
namespace {

// Each test makes its pictures with ImageMagick in the fixture's temporary folder, loads them
// through TPictureIO, and checks what the load leaves in the picture, in gAtlas and in the
// renderer's sprite cache. Some loads go through LoadFile with a path, others through EnsureLoaded
// on a picture that already carries its path. Where the look matters, DrawnBack renders the
// texture and Expected lays ImageMagick's premultiplied pixels into a frame of the same size, and
// the two are compared byte for byte. The preload tests hand one local queue both to the renderer
// and to the pictures being queued.
class PictureUploadTest : public UploadTest {
protected:
  // The render target after the picture's texture is drawn part by part 1:1 at the origin.
  std::string DrawnBack(const TPictureIO& picture) {
    // The sprite is dereferenced unchecked, so the picture has to be uploaded before it is drawn
    // back.
    TAtlasSprite* sprite = picture.GetAtlasSprite();
    return Frame([&] {
      // Source and target are both the sprite's full size under an identity matrix, so each texel
      // lands on one pixel and the frames can be compared exactly.
      renderer_->DrawSpriteNineRect(sprite, TMatrix3(), TRect(0, 0, sprite->width, sprite->height),
                                    TFloatRect{0, 0, float(sprite->width), float(sprite->height)},
                                    false, 0xFFFFFF, nullptr, 1.0f, false);
    });
  }
};

TEST_F(PictureUploadTest, UploadedPngsDrawBackAsImageMagickDecodesThem) {
  // A transparent border and holes, so trimming has something to cut.
  const std::string shape = "-size 40x30 xc:none -fill 'rgba(200,40,90,0.6)' -draw 'rectangle 3,2 30,25'"
                            " -fill '#10e0a0' -draw 'circle 20,14 26,18'";
  struct Case {
    const char* name;
    std::string make;
    bool noTrim;
  } cases[] = {
      {"opaque.png", kConvert + " -size 37x29 plasma:fractal -seed 4 +noise Random png24:opaque.png", false},
      {"alpha.png", kConvert + " " + shape + " png32:alpha.png", false},
      {"notrim.png", kConvert + " " + shape + " png32:notrim.png", true},
      {"palette.png", kConvert + " " + shape + " -interlace PNG png8:palette.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.make);
    TPictureIO picture;
    // The flag has to be set before LoadFile, because the upload happens inside that call.
    picture.SetNoTrim(c.noTrim);
    ASSERT_TRUE(picture.LoadFile(FromUTF8(File(c.name)), eLoadUpload));
    ASSERT_NE(picture.GetAtlasSprite(), nullptr);
    EXPECT_EQ(picture.GetPixels(), nullptr) << "the pixels go once they are uploaded";
    EXPECT_GT(picture.GetTextureMemory(), 0);
    // Expected also checks the reported size: for opaque.png it wants 37 * 29 * 4 = 4292 bytes
    // from ImageMagick and fails on any other count. A trimmed picture must therefore still report
    // its full size and draw its border as transparent.
    EXPECT_EQ(DrawnBack(picture), Expected(c.name, picture.GetWidth(), picture.GetHeight()));
  }
}

TEST_F(PictureUploadTest, PicturesWithOneKeyShareOneTextureThatIsFreedOnceAfterTheLastHolder) {
  Make(kConvert + " -size 30x20 gradient:red-blue a.png");
  auto first = PictureOf("a.png"), second = PictureOf("a.png"), scaled = PictureOf("a.png");
  // The scale is set before the load, so the load already looks for a texture of the scaled
  // picture.
  scaled->SetScale(1.5f);
  ASSERT_TRUE(first->EnsureLoaded(eLoadUpload));
  ASSERT_TRUE(second->EnsureLoaded(eLoadUpload));
  ASSERT_TRUE(scaled->EnsureLoaded(eLoadUpload));
  TAtlasSprite* shared = first->GetAtlasSprite();
  EXPECT_EQ(second->GetAtlasSprite(), shared);
  EXPECT_NE(scaled->GetAtlasSprite(), shared) << "another scale is another texture";
  EXPECT_EQ(gAtlas.sprites.size(), 2u);
  EXPECT_EQ(shared->GetRefCount(), 3) << "two pictures and the cache";
  EXPECT_EQ(second->GetWidth(), 30);

  // The key is taken while the first picture exists, since it is needed to drop the cache's entry
  // after that picture is gone.
  const TString key = first->GetCacheKey();
  first.reset();
  second->Clear();
  EXPECT_EQ(second->GetAtlasSprite(), nullptr);
  // Destroying one holder and clearing the other each give back one reference, so the count goes
  // 3, 2, 1.
  ASSERT_EQ(shared->GetRefCount(), 1) << "the cache still holds it";
  // This drops the last reference, so `shared` must not be read from here on; the test looks only
  // at what gAtlas still lists.
  ASSERT_TRUE(renderer_->RemoveCachedSprite(key));
  EXPECT_EQ(gAtlas.sprites.size(), 1u);
  // One sprite is left, that of the scaled picture. Its holder goes first and the cache is emptied
  // after it, so nothing can keep the sprite alive.
  scaled.reset();
  renderer_->ClearSpriteCache();
  EXPECT_TRUE(gAtlas.sprites.empty());
  for (const auto& page : gAtlas.pages) EXPECT_EQ(page->texture, nullptr) << "its page is given back";
}

TEST_F(PictureUploadTest, KeptPixelsSurviveTheNextLoadAndGetATextureOfTheirOwn) {
  Make(kConvert + " -size 24x16 gradient:red-blue png32:a.png && " + kConvert +
       " -size 24x16 gradient:green-yellow png32:b.png");
  TPictureIO cached, kept, decoded, other;
  // This load comes first so that a cached texture of a.png exists; otherwise the different sprite
  // of `kept` would prove nothing.
  ASSERT_TRUE(cached.LoadFile(FromUTF8(File("a.png")), eLoadUpload));
  ASSERT_TRUE(kept.LoadFile(FromUTF8(File("a.png")), eLoadKeepPixels));
  ASSERT_TRUE(decoded.LoadFile(FromUTF8(File("a.png")), eLoadDecodeOnly));
  EXPECT_NE(kept.GetAtlasSprite(), cached.GetAtlasSprite()) << "keeping pixels skips the cache";
  EXPECT_EQ(decoded.GetAtlasSprite(), nullptr);
  // A load of another picture reads into the renderer's scratch block.
  ASSERT_TRUE(other.LoadFile(FromUTF8(File("b.png")), eLoadUpload));
  // Loaded pixels are held premultiplied, so the reference is converted the same way before
  // comparing.
  const std::vector<uint8_t> expected = Premultiplied(Reference("a.png"));
  for (TPictureIO* picture : {&kept, &decoded}) {
    // An assertion rather than an expectation, because the pointer is used for the copy below. Had
    // either picture kept a pointer into the scratch block, it would now show the green and yellow
    // of b.png.
    ASSERT_NE(picture->GetPixels(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(picture->GetPixels(), picture->GetPixels() + picture->GetPixelBytes()),
              expected);
  }
}

TEST_F(PictureUploadTest, APictureLargerThanTheScratchLeavesItAtItsFirstSize) {
  // The broken copy keeps its header and loses its pixel data's checksum.
  Make(kConvert + " -size 320x240 gradient:red-blue png32:big.png && cp big.png cut.png && " +
       "printf 'xxxxxxxxxxxxxxxx' | dd of=cut.png bs=1 seek=300 conv=notrunc status=none");
  // Measured before any load, so growth by either picture would show. big.png needs 320 * 240 * 4
  // = 307200 bytes as RGBA.
  const uint64_t first = renderer_->GetScratchBuffer().capacity;
  TPictureIO big, cut;
  ASSERT_TRUE(big.LoadFile(FromUTF8(File("big.png")), eLoadUpload));
  EXPECT_EQ(renderer_->GetScratchBuffer().capacity, first);
  EXPECT_NE(big.GetAtlasSprite(), nullptr);
  // A picture that breaks after its pixels were reserved keeps none of the scratch.
  EXPECT_FALSE(cut.LoadFile(FromUTF8(File("cut.png")), eLoadUpload));
  // The overwritten bytes 300 to 315 lie behind the PNG header, so the size is still readable and
  // the failure comes only while decoding. The failed load must give up its pixels as well as
  // report false.
  EXPECT_EQ(cut.GetPixels(), nullptr);
  EXPECT_EQ(renderer_->GetScratchBuffer().capacity, first);
}

TEST_F(PictureUploadTest, AMissingFileFailsTheUploadOnceAndForAll) {
  auto picture = PictureOf("missing.png");
  EXPECT_FALSE(picture->EnsureLoaded(eLoadUpload));
  EXPECT_TRUE(picture->HasLoadFailed());
  EXPECT_EQ(picture->GetAtlasSprite(), nullptr);
  EXPECT_TRUE(gAtlas.sprites.empty());
  // The file now exists under the very path that failed, so the second false can come only from
  // the remembered failure and not from a missing file.
  Make(kConvert + " -size 4x4 xc:red missing.png");
  EXPECT_FALSE(picture->EnsureLoaded(eLoadUpload)) << "not tried again until failures are reset";
}

TEST_F(PictureUploadTest, APreloadedPictureIsUploadedOnTheMainThread) {
  Make(kConvert + " -size 33x21 gradient:red-blue -alpha set -channel A -fx 'i/w' +channel png32:p.png");
  TPicturePreloadQueue queue;
  queue.StartThreads(1, 100000);
  queue.Resume();
  // The renderer gets the same queue that the picture is put in, and gets it before the first
  // Enqueue.
  renderer_->SetPreloadQueue(&queue);
  auto picture = PictureOf("p.png");
  // The queue is given a plain pointer, so the picture has to stay alive while the thread works on
  // it; the loop below waits for the decoded state.
  queue.Enqueue(picture.get());
  while (picture->GetPreloadState() != ePreloadLoaded) SleepMs(1);
  EXPECT_EQ(picture->GetAtlasSprite(), nullptr) << "the thread only decodes";
  // Takes the step from decoded to uploaded on the thread that owns the GL context, after which
  // the state moves from loaded to finished and the pixels are released.
  ASSERT_TRUE(picture->EnsureLoaded(eLoadUpload));
  EXPECT_EQ(picture->GetPreloadState(), ePreloadFinished);
  EXPECT_EQ(picture->GetPixels(), nullptr);
  EXPECT_EQ(DrawnBack(*picture), Expected("p.png", 33, 21));

  // The texture is in the cache now, so queueing the same picture again loads nothing.
  auto again = PictureOf("p.png");
  queue.Enqueue(again.get());
  EXPECT_EQ(again->GetPreloadState(), ePreloadNone);
  // No EnsureLoaded came before this: Enqueue itself attached the cached sprite and left the
  // preload state untouched.
  EXPECT_EQ(again->GetAtlasSprite(), picture->GetAtlasSprite());
}

TEST_F(PictureUploadTest, WhileTheRenderersQueueRunsNoThreadPicturesLoadWhenFirstDrawnAndKeepNoPreloadState) {
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "a queue without threads" : "no queue");
    // Each round uses its own file name, so the second cannot find the first round's texture in
    // the sprite cache.
    const std::string name = installed ? "q1.png" : "q0.png";
    Make(kConvert + " -size 12x10 gradient:red-blue png32:" + name);
    TPicturePreloadQueue queue;
    queue.Resume();
    renderer_->SetPreloadQueue(installed ? &queue : nullptr);
    auto picture = PictureOf(name);
    // With no thread to serve the queue, the picture must not be left in a waiting state, whether
    // or not the renderer knows the queue.
    queue.Enqueue(picture.get());
    EXPECT_EQ(picture->GetPreloadState(), ePreloadNone);
    EXPECT_EQ(picture->GetAtlasSprite(), nullptr) << "nothing loads ahead";
    Frame([&] { picture->Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f); });
    ASSERT_NE(picture->GetAtlasSprite(), nullptr) << "the first draw loads it";
    // Another picture of the file finds the texture in the cache when it is queued.
    auto again = PictureOf(name);
    queue.Enqueue(again.get());
    EXPECT_EQ(again->GetAtlasSprite(), picture->GetAtlasSprite());
    // A released picture leaves the queue, which nothing else would ever empty.
    picture->Clear();
    // False means that the picture was no longer pending, so Clear had already taken it out.
    EXPECT_FALSE(queue.RemovePending(picture.get()));
    // The queue is local to this round, so the renderer has to let go of it before it is
    // destroyed.
    renderer_->SetPreloadQueue(nullptr);
  }
}

}  // namespace
}  // namespace picturetest
