// The texture statistics lines of the developer console.
#include "graphics/atlas.h"

void GetAtlasStatistics(std::vector<TString>& lines) {
  int used = 0, unused = 0;
  int64_t needed = 0, filled = 0;
  for (const auto& page : gAtlas.pages) {
    // A free slot may still carry the size and usedArea of its last texture, so it must not reach
    // the sums.
    if (!page->texture) {
      ++unused;
      continue;
    }
    ++used;
    const int64_t bytes = static_cast<int64_t>(page->width) * static_cast<int64_t>(page->height) *
                          page->bytesPerTexel;
    // Scales the page's bytes by its fill ratio: 1024x1024 at 4 bytes with 524288 texels claimed
    // adds 2 of 4 MB.
    filled += static_cast<int64_t>(static_cast<float>(bytes) * static_cast<float>(page->usedArea) /
                                   (page->width * page->height));
    needed += bytes;
  }
  // Large pages weigh more, as the ratio comes from the summed bytes; without textures it is 0.
  const int ratio = needed == 0 ? 0 : static_cast<int>(static_cast<double>(filled) * 100 / needed);
  lines.push_back(TString::Format(L"Total Number Of Used Textures: %d (Unused: %d)", used, unused));
  lines.push_back(TString::Format(L"Total Needed Texture Size: %lld KB", static_cast<long long>(needed >> 10)));
  lines.push_back(TString::Format(L"Total Used Texture Size: %lld KB", static_cast<long long>(filled >> 10)));
  lines.push_back(TString::Format(L"Average Fill Ratio: %d %%", ratio));
  lines.push_back(TString());
}
