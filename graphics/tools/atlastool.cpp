// Lays opaque pictures of the given sizes out in atlas pages without a GPU and prints their parts
// and the texture statistics, to check how a page size splits large pictures.
//   atlastool [--page-size N] [--page WxH:usedArea]... [WxH]...
#include "base/tstring.h"
#include "graphics/atlas.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Its textures are bare records of width, height and bytes per texel, with no pixels behind them.
class TLayoutHost : public TAtlasHost {
public:
  bool CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) override {
    // Other texel sizes are refused before the page is touched.
    if (bytesPerTexel != 3 && bytesPerTexel != 4) return false;
    page.texture = std::make_unique<TAtlasTexture>();
    page.texture->width = width;
    page.texture->height = height;
    page.texture->bytesPerTexel = bytesPerTexel;
    return true;
  }
  void DestroyPageTexture(TAtlasPage& page) override { page.texture.reset(); }
  bool HasPreallocatedPages() const override { return false; }
};

// The trailing %c must find nothing: "512x256" converts two fields and passes, "512x256k" converts
// three and fails. With used given, only the form is checked, so the caller has to test the size
// itself.
bool ParseSize(const char* text, int& width, int& height, int* used) {
  char rest = 0;
  if (used) return std::sscanf(text, "%dx%d:%d%c", &width, &height, used, &rest) == 3;
  return std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0;
}

int Usage() {
  std::fprintf(stderr, "usage: atlastool [--page-size N] [--page WxH:usedArea]... [WxH]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TLayoutHost host;
  std::vector<std::unique_ptr<TAtlasSprite>> sprites;
  // Arguments take effect in order: a page size or a page given after a picture has no influence
  // on that picture. An option without its value falls through to ParseSize, fails there and
  // prints the usage.
  for (int i = 1; i < argc; ++i) {
    int width = 0, height = 0, used = 0;
    if (std::strcmp(argv[i], "--page-size") == 0 && i + 1 < argc) {
      gAtlas.pageSize = std::atoi(argv[++i]);
      // Text that is not a number becomes 0 in atoi and is refused here too.
      if (gAtlas.pageSize < 2) return Usage();
    } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
      if (!ParseSize(argv[++i], width, height, &used) || width <= 0 || height <= 0) return Usage();
      auto page = std::make_unique<TAtlasPage>(0, 0);
      // The result can be ignored because 4 bytes per texel are accepted.
      host.CreatePageTexture(width, height, 4, *page);
      page->width = static_cast<float>(width);
      page->height = static_cast<float>(height);
      page->usedArea = used;
      gAtlas.pages.push_back(std::move(page));
    } else if (ParseSize(argv[i], width, height, nullptr)) {
      auto sprite = std::make_unique<TAtlasSprite>();
      // A picture that cannot be placed ends the run with status 1, without statistics; bad
      // arguments give 2.
      if (!UploadToAtlas(host, width, height, 4, *sprite, kUploadNoTrim, nullptr)) {
        std::fprintf(stderr, "atlastool: %dx%d cannot be placed\n", width, height);
        return 1;
      }
      std::printf("picture %d x %d: %zu parts, %d bytes\n", width, height, sprite->parts.size(),
                  sprite->GetMemorySize());
      for (size_t n = 0; n < sprite->parts.size(); ++n) {
        const TAtlasPart& p = *sprite->parts[n];
        // Looked up for each part, since the parts of one picture can name different pages.
        const TAtlasTexture& texture = *gAtlas.pages[static_cast<size_t>(p.pageIndex)]->texture;
        std::printf("part %zu: page %d, texture %d x %d, page rectangle (%d, %d)-(%d, %d), "
                    "source (%d, %d)-(%d, %d), borderFlags %d\n",
                    n + 1, p.pageIndex, texture.width, texture.height, p.pageLeft, p.pageTop,
                    p.pageRight, p.pageBottom, p.sourceLeft, p.sourceTop, p.sourceRight,
                    p.sourceBottom, p.borderFlags);
      }
      // Keeps the sprite alive until main returns, through later placements and the statistics.
      sprites.push_back(std::move(sprite));
    } else {
      return Usage();
    }
  }
  std::vector<TString> lines;
  // Runs after the last argument, so the statistics cover the whole layout; without arguments they
  // are the only output.
  GetAtlasStatistics(lines);
  for (const TString& line : lines) std::printf("%s\n", ToUTF8(line).c_str());
  return 0;
}
