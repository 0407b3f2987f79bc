// Writing a particle system as the canonical text of its description table.
#include "assets/particles/description_text.h"
#include "assets/particles/particles.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Turns a particle system into one Lua table constructor, appended piece by piece to a string the
// caller owns. TParticles writes the outer table and hands over to its emitter, which writes its
// type, its source keys, scalars, curve pairs, single curves and colours in a fixed order. Commas
// follow a convention: source keys end with one, while everything after "center" begins with one.
// Numbers pass through a printf-style helper, and strings that come from data are quoted as Lua
// literals.
constexpr char kQelPath[] = "qelpath:";

void Append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& text, const char* format, ...) {
  char buffer[64];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // The length leaves out the terminator, so 63 characters are the most that fit.
  if (static_cast<size_t>(length) < sizeof(buffer)) {
    text.append(buffer, static_cast<size_t>(length));
    return;
  }
  // Only a huge float needs more room than the buffer.
  std::string wide(static_cast<size_t>(length) + 1, '\0');
  // The first pass used up the argument list, so it must be started again. Long formats, such as
  // the emitter's "center" run, come this way with ordinary values too.
  va_start(arguments, format);
  std::vsnprintf(wide.data(), wide.size(), format, arguments);
  va_end(arguments);
  text.append(wide.data(), static_cast<size_t>(length));
}

/// "%f," for each key and its value, as many as both vectors hold.
void AppendPoints(std::string& text, const TValueCurve& curve) {
  for (size_t i = 0; i < curve.keys.size() && i < curve.values.size(); ++i)
    Append(text, "%f,%f,", static_cast<double>(curve.keys[i]), static_cast<double>(curve.values[i]));
}

void DropLastComma(std::string& text) {
  if (!text.empty() && text.back() == ',') text.pop_back();
}

// Keys and values alternate: points (0, 1) and (1, 0) under the name "size" give
// ",size={0.000000,1.000000,1.000000,0.000000}". An empty curve gives ",size={}".
void AppendCurve(std::string& text, const char* name, const TValueCurve& curve) {
  Append(text, ",%s={", name);
  AppendPoints(text, curve);
  DropLastComma(text);
  text += '}';
}

void AppendPair(std::string& text, const char* name, const std::pair<TValueCurve, TValueCurve>& pair) {
  Append(text, ",%s={", name);
  AppendPoints(text, pair.first);
  // Marks where the minimum curve ends and the maximum begins: points (0, 1) and (0, 2) give
  // "{0.000000,1.000000,-10000,0.000000,2.000000}".
  text += "-10000,";
  AppendPoints(text, pair.second);
  // A maximum curve without keys keeps the comma after the separator.
  if (!pair.second.keys.empty()) DropLastComma(text);
  text += '}';
}

}  // namespace

std::string QuoteLuaString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters;
    // as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Lua reads up to three decimal digits after the backslash, so all three are written. A
      // newline followed by "5" becomes \0105; the shorter \105 would read back as "i".
      Append(quoted, "\\%03u", static_cast<unsigned>(byte));
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string WithoutQelPath(const std::string& path) {
  // sizeof counts the terminator, hence the - 1. A prefix further inside the path stays.
  return path.rfind(kQelPath, 0) == 0 ? path.substr(sizeof(kQelPath) - 1) : path;
}

void ImageEmitter::WriteSource(std::string& text) const {
  text += "image=" + QuoteLuaString(kQelPath + imagePath) + ",imageType=\"";
  text += imageType == kAlpha ? "alpha" : "color";
  // The closing comma is needed, as "center" follows without one.
  text += "\",";
}

void Emitter::WriteDescription(std::string& text) const {
  Append(text, "{emitterType=\"%s\",", GetTypeName());
  WriteSource(text);
  Append(text, "center={%f,%f},length=%f,angle=%f,sizeX=%f,sizeY=%f", double(centerX), double(centerY),
         double(length), double(angle), double(sizeX), double(sizeY));
  Append(text, ",radius=%f,innerRadius=%f,duration=%f,loops=%d,directionToRotation=%s", double(radius),
         double(innerRadius), double(duration), loops, directionToRotation ? "true" : "false");
  Append(text, ",directionToRotationOffset=%f", double(directionToRotationOffset));
  // Holds pointers to the curves, so no curve is copied. The names are the table's keys, and the
  // array order is the order of the text.
  const std::pair<const char*, const std::pair<TValueCurve, TValueCurve>*> pairs[] = {
      {"emissionDirection", &emissionDirection}, {"visibility", &visibility}, {"velocity", &velocity},
      {"life", &life}, {"size", &size}, {"spin", &spin}, {"rotation", &rotation},
      {"angularVelocity", &angularVelocity}, {"motionRandomness", &motionRandomness}, {"weight", &weight}};
  for (const auto& [name, pair] : pairs) AppendPair(text, name, *pair);
  const std::pair<const char*, const TValueCurve*> curves[] = {
      {"velocityOverLife", &velocityOverLife}, {"angularVelocityOverLife", &angularVelocityOverLife},
      {"motionRandomnessOverLife", &motionRandomnessOverLife}, {"sizeOverLife", &sizeOverLife},
      {"spinOverLife", &spinOverLife}, {"weightOverLife", &weightOverLife},
      {"visibilityOverLife", &visibilityOverLife}, {"numberOfEmitted", &numberOfEmitted}};
  for (const auto& [name, curve] : curves) AppendCurve(text, name, *curve);
  text += ",colorOverLife={";
  // Stops at the shorter vector, so a key without a colour is left out.
  for (size_t i = 0; i < colorOverLife.keys.size() && i < colorOverLife.colors.size(); ++i)
    Append(text, "%f,0x%x,", double(colorOverLife.keys[i]), colorOverLife.colors[i]);
  DropLastComma(text);
  text += "}}";
}

void TParticles::WriteDescription(std::string& text) const {
  Append(text, "{warmup=%d,creationRate=%d,maximum=%d,transferMode=\"%s\",images={", warmup, creationRate, maximum,
         additive ? "add" : "blend");
  // The comma after the last name may stay, as Lua allows one at the end of a table.
  for (const std::string& name : imageNames) text += QuoteLuaString(kQelPath + name) + ',';
  text += "},imageChoice=";
  if (randomImage) text += "\"rnd\"";
  else Append(text, "%g", imageInterval);
  text += ",emitter=";
  if (emitter) emitter->WriteDescription(text);
  else text += "nil";
  text += '}';
}
