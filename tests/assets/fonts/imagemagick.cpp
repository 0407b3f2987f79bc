/*
 * Runs ImageMagick's command-line tools through a shell pipe to make, measure and combine pictures
 * for the font tests. Every function builds an argument string and hands it to RunImageMagick,
 * which returns the tool's output, or nothing when the command fails. Functions that write a file
 * have the shell echo a word after success, because the tool itself prints nothing; the measuring
 * ones parse the text, and the composition reads raw pixels from the pipe.
 */
#include "tests/assets/fonts/imagemagick.h"

#include <cstdio>
#include <sstream>

std::string RunImageMagick(const std::string& tool, const std::string& arguments) {
  // The plain tools: /usr/local/bin holds a wrapper.
  const std::string command = "/usr/bin/" + tool + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  // The output may be binary, so it is appended by byte count and zero bytes survive.
  std::string output;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // The exit status is known only after pclose; output of a command that failed midway is thrown
  // away.
  return pclose(pipe) == 0 ? output : std::string();
}

bool MakeLetterPicture(const std::string& path, const std::string& letter, int pointSize, const std::string& colour) {
  const std::string arguments = "-background none -fill '" + colour +
                                "' -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize " +
                                std::to_string(pointSize) + " +antialias 'label:" + letter + "' 'png32:" + path +
                                "' && echo made";
  return RunImageMagick("convert", arguments) == "made\n";
}

TSize PictureSize(const std::string& path) {
  std::istringstream in(RunImageMagick("identify", "-format '%w %h' '" + path + "'"));
  // With no output nothing is extracted and the size keeps its default.
  TSize size;
  in >> size.width >> size.height;
  return size;
}

TRect OpaqueBox(const std::string& path) {
  // "%@" prints the trim box as WxH+X+Y.
  const std::string box = RunImageMagick("convert", "'" + path + "' -format '%@' info:");
  TRect rect;
  // "12x20+3+5" gives width 12, height 20, x 3, y 5. A partial match may already have filled some
  // fields, so a fresh box is returned instead.
  if (std::sscanf(box.c_str(), "%dx%d+%d+%d", &rect.width, &rect.height, &rect.x, &rect.y) != 4) return TRect();
  return rect;
}

TImage ComposeOnBlack(int width, int height, const std::vector<TPlacedPicture>& pictures) {
  std::string arguments = "-size " + std::to_string(width) + "x" + std::to_string(height) + " xc:black";
  for (const TPlacedPicture& picture : pictures) {
    // A geometry offset needs its sign written out; to_string supplies only the minus. The point
    // (-3, 4) becomes "-3+4".
    const std::string sign_x = picture.at.x < 0 ? "" : "+";
    const std::string sign_y = picture.at.y < 0 ? "" : "+";
    arguments += " '" + picture.path + "' -geometry " + sign_x + std::to_string(picture.at.x) + sign_y +
                 std::to_string(picture.at.y) + " -composite";
  }
  arguments += " -depth 8 rgb:-";
  const std::string rgb = RunImageMagick("convert", arguments);
  TImage image(width, height);
  // Three bytes per pixel: a 10 by 5 canvas needs exactly 150. The check also keeps the loop below
  // within the string.
  if (rgb.size() != static_cast<size_t>(width) * height * 3) {
    ADD_FAILURE() << "ImageMagick gave no picture for " << arguments;
    return image;
  }
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = {static_cast<uint8_t>(rgb[i * 3]), static_cast<uint8_t>(rgb[i * 3 + 1]),
                       static_cast<uint8_t>(rgb[i * 3 + 2])};
  return image;
}

bool MakeBlockPicture(const std::string& path, TSize size, const std::string& colour) {
  return RunImageMagick("convert", "-size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                       " 'xc:" + colour + "' 'png32:" + path + "' && echo made") == "made\n";
}

bool AppendPictures(const std::vector<std::string>& parts, const std::string& path) {
  std::string arguments = "-background none";
  for (const std::string& part : parts) arguments += " '" + part + "'";
  return RunImageMagick("convert", arguments + " +append 'png32:" + path + "' && echo made") == "made\n";
}
