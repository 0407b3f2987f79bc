// The atlas text: a page is a name line after a blank line (or at the start) followed by its
// "key: value" lines; every other name line starts a region of the current page.
#include "platform/spine/atlas.h"

#include <charconv>
#include <string_view>

namespace spine {

namespace {

// Turns atlas text into pages and regions in one pass over its lines. AtlasReader.Read sorts each
// line into blank, name or value, and holds the region being filled in region_ until a blank line,
// another name or the end of the text closes it. Only then does FinishRegion work out its texture
// coordinates and add it to the list. The first error stops the reading, and the Atlas constructor
// then empties both lists.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The comma-separated whole numbers of a value; false when one is not a number or the count
// differs.
bool ReadInts(std::string_view value, int* out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto comma = value.find(',');
    const std::string_view part = Trim(value.substr(0, comma));
    // The parse has to end exactly at the end of the part, so "12px" is refused and not read as
    // 12.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    // A comma must follow every number except the last: with count 2, "5" fails in the first round
    // and "5,6,7" in the second. Numbers read before a failure stay in out.
    if ((comma == std::string_view::npos) != (i + 1 == count)) return false;
    if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
  }
  return true;
}

// Holds references to the caller's lists and directory, so it must not outlive them; the Atlas
// constructor uses it as a temporary within one statement.
class AtlasReader {
public:
  AtlasReader(std::vector<std::unique_ptr<AtlasPage>>& pages,
              std::vector<std::unique_ptr<AtlasRegion>>& regions, const std::string& directory)
      : pages_(pages), regions_(regions), directory_(directory) {}

  // Empty when every line was taken.
  std::string Read(std::string_view text) {
    bool pageNext = true;
    for (int number = 1; !text.empty(); ++number) {
      const auto end = text.find('\n');
      const std::string_view line = Trim(text.substr(0, end));
      // A last line without a newline uses up the whole text, which ends the loop.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      std::string error;
      if (line.empty()) {
        error = FinishRegion();
        pageNext = true;
      } else if (line.find(':') == std::string_view::npos) {
        error = pageNext ? StartPage(line) : StartRegion(line);
        pageNext = false;
      } else {
        // Value lines leave pageNext as it is: after a blank line they still go to the latest
        // page, and the next name still starts a new one.
        error = ReadValue(line);
      }
      if (!error.empty()) return error + " (atlas line " + std::to_string(number) + ")";
    }
    // The last region may have no line after it that would close it.
    return FinishRegion();
  }

private:
  std::string StartPage(std::string_view name) {
    if (auto error = FinishRegion(); !error.empty()) return error;
    auto page = std::make_unique<AtlasPage>();
    page->name = name;
    page->texturePath = directory_.empty() ? page->name : directory_ + "/" + page->name;
    pages_.push_back(std::move(page));
    return {};
  }

  std::string StartRegion(std::string_view name) {
    if (auto error = FinishRegion(); !error.empty()) return error;
    // FinishRegion divides by the page size, so it has to be known before the first region starts.
    // pages_ can't be empty here, since the first name in the text always becomes a page.
    if (pages_.back()->width <= 0 || pages_.back()->height <= 0)
      return "Atlas page without a size: " + pages_.back()->name;
    region_ = std::make_unique<AtlasRegion>();
    // The page is owned through a unique_ptr, so this address stays valid while pages_ grows.
    region_->page = pages_.back().get();
    region_->name = name;
    return {};
  }

  // Whether region_ is set decides if the line describes a region or the page, which is why "size"
  // can mean either. Unknown keys leave ok true and are skipped without an error.
  std::string ReadValue(std::string_view line) {
    const auto colon = line.find(':');
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (pages_.empty()) return "Atlas line without a page: " + std::string(line);
    int n[4] = {};
    bool ok = true;
    if (!region_) {
      // format, filter, repeat and pma only matter to a texture loader.
      if (key == "size" && (ok = ReadInts(value, n, 2))) {
        pages_.back()->width = n[0];
        pages_.back()->height = n[1];
      }
    } else if (key == "xy" || key == "bounds") {
      // "bounds" carries x, y, width and height in one line, where "xy" gives only the position
      // and leaves the size to a "size" line.
      if ((ok = ReadInts(value, n, key == "xy" ? 2 : 4))) {
        region_->x = n[0];
        region_->y = n[1];
        if (key == "bounds") SetSize(n[2], n[3]);
      }
    } else if (key == "size") {
      if ((ok = ReadInts(value, n, 2))) SetSize(n[0], n[1]);
    } else if (key == "offset" || key == "offsets") {
      if ((ok = ReadInts(value, n, key == "offset" ? 2 : 4))) {
        region_->offsetX = n[0];
        region_->offsetY = n[1];
        if (key == "offsets") SetOriginalSize(n[2], n[3]);
      }
    } else if (key == "orig") {
      if ((ok = ReadInts(value, n, 2))) SetOriginalSize(n[0], n[1]);
    } else if (key == "index") {
      ok = ReadInts(value, &region_->index, 1);
    } else if (key == "rotate") {
      if (value == "true") region_->degrees = 90;
      else if (value == "false") region_->degrees = 0;
      else ok = ReadInts(value, &region_->degrees, 1);
      if (ok && region_->degrees != 0 && region_->degrees != 90)
        return "Unsupported region rotation: " + std::string(value);
    }
    return ok ? std::string() : "Bad atlas value: " + std::string(line);
  }

  void SetSize(int width, int height) {
    region_->width = width;
    region_->height = height;
  }

  void SetOriginalSize(int width, int height) {
    region_->originalWidth = width;
    region_->originalHeight = height;
  }

  std::string FinishRegion() {
    if (!region_) return {};
    AtlasRegion& region = *region_;
    if (region.width < 0 || region.height < 0) return "Negative region size: " + region.name;
    // With no original size given, the picture counts as unstripped and takes its packed size.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
      region.originalWidth = region.width;
      region.originalHeight = region.height;
    }
    region.rotate = region.degrees == 90;
    const float pageWidth = float(region.page->width), pageHeight = float(region.page->height);
    region.u = float(region.x) / pageWidth;
    region.v = float(region.y) / pageHeight;
    // Width and height describe the upright picture, so a turned one covers them swapped. A 30 x
    // 20 region turned at (10, 40) on a 100 x 200 page covers 20 x 30 pixels: u 0.1, v 0.2, u2
    // 0.3, v2 0.35.
    const int packedWidth = region.rotate ? region.height : region.width;
    const int packedHeight = region.rotate ? region.width : region.height;
    region.u2 = float(region.x + packedWidth) / pageWidth;
    region.v2 = float(region.y + packedHeight) / pageHeight;
    // The move leaves region_ null, so a further FinishRegion does nothing and following value
    // lines go to the page.
    regions_.push_back(std::move(region_));
    return {};
  }

  std::vector<std::unique_ptr<AtlasPage>>& pages_;
  std::vector<std::unique_ptr<AtlasRegion>>& regions_;
  const std::string& directory_;
  std::unique_ptr<AtlasRegion> region_;
};

}  // namespace

Atlas::Atlas(const char* data, size_t length, const std::string& directory) {
  // Null data is read as empty text, which gives no pages and no error.
  error_ = AtlasReader(pages_, regions_, directory).Read(std::string_view(data, data ? length : 0));
  if (!error_.empty()) {
    regions_.clear();
    pages_.clear();
  }
}

AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const auto& region : regions_)
    if (region->name == name) return region.get();
  return nullptr;
}

}  // namespace spine
