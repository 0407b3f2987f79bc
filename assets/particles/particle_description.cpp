// The keys of a particle-system description and what each sets.
#include "assets/particles/particle_description.h"

#include "assets/particles/description_text.h"
#include "assets/particles/particle_images.h"
#include "assets/particles/particles.h"
#include "base/log.h"
#include "base/tstring.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

/// Warm-up updates beyond this (a minute at 16 ms each) would stall the game's start.
constexpr int32_t kMaxWarmup = 3750;

void LogNoField(const std::string& key) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"no field %s in particle system", FromUTF8(key).c_str());
}

// Casting a double beyond the range of int32_t is undefined in C++, so the ends are clamped first,
// and NaN, which is unequal to itself, gives 0. For example 1e12 becomes INT32_MAX and 2.9 becomes
// 2.
int32_t ToInt32(double value) {
  if (!(value == value)) return 0;
  if (value <= INT32_MIN) return INT32_MIN;
  if (value >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

/// A packed colour: the number truncated to an unsigned 32-bit word.
uint32_t ToColor(double value) {
  if (!(value == value)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  if (value <= -2147483648.0) return 0x80000000u;
  // The detour through int64_t lets negative numbers wrap instead of being undefined: -1 becomes
  // 0xFFFFFFFF.
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

/// The numbers from index 1 up to the first missing or non-number entry.
std::vector<double> ReadNumbers(lua_State* L, int index) {
  std::vector<double> numbers;
  for (lua_Integer i = 1;; ++i) {
    const int type = lua_rawgeti(L, index, i);
    // The type is tested, not whether the value converts, so a numeric string ends the list too:
    // {1, 2, "3", 4} gives 1 and 2.
    if (type != LUA_TNUMBER) {
      lua_pop(L, 1);
      return numbers;
    }
    numbers.push_back(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
}

/// Keys at even positions, values at odd ones.
TValueCurve CurveOf(const double* first, size_t count) {
  TValueCurve curve;
  for (size_t i = 0; i < count; ++i)
    (i % 2 == 0 ? curve.keys : curve.values).push_back(static_cast<float>(first[i]));
  return curve;
}

// Splits a flat list into a minimum and a maximum curve. An even count is cut in half: {0, 1, 0,
// 5} gives key 0 with value 1 and key 0 with value 5. An odd count is cut at the first -10000,
// which lets the curves differ in length: {0, 1, 1, 2, -10000, 0, 5} gives two pairs and one. An
// empty list gives two empty curves.
std::pair<TValueCurve, TValueCurve> PairOf(const std::vector<double>& n) {
  if (n.size() % 2 == 0) return {CurveOf(n.data(), n.size() / 2), CurveOf(n.data() + n.size() / 2, n.size() / 2)};
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == -10000) return {CurveOf(n.data(), i), CurveOf(n.data() + i + 1, n.size() - i - 1)};
  // An odd list without a separator gives one curve, the same for minimum and maximum.
  const TValueCurve whole = CurveOf(n.data(), n.size());
  return {whole, whole};
}

// Alternates like CurveOf, but the colours stay integers, since a float cannot hold all 32 bits of
// a packed colour.
TColorCurve ColorCurveOf(const std::vector<double>& n) {
  TColorCurve curve;
  for (size_t i = 0; i < n.size(); ++i) {
    if (i % 2 == 0) curve.keys.push_back(static_cast<float>(n[i]));
    else curve.colors.push_back(ToColor(n[i]));
  }
  return curve;
}

// Finds the field through a table of member pointers, built on the first call. False tells the
// caller that no number field has this key; loops stands apart because it is an integer.
bool ApplyEmitterNumber(Emitter& e, const std::string& key, double value) {
  static const std::map<std::string, float Emitter::*> fields = {
      {"length", &Emitter::length},     {"angle", &Emitter::angle},       {"radius", &Emitter::radius},
      {"innerRadius", &Emitter::innerRadius}, {"sizeX", &Emitter::sizeX}, {"sizeY", &Emitter::sizeY},
      {"duration", &Emitter::duration}, {"directionToRotationOffset", &Emitter::directionToRotationOffset}};
  if (key == "loops") {
    e.loops = ToInt32(value);
    return true;
  }
  const auto field = fields.find(key);
  if (field == fields.end()) return false;
  e.*(field->second) = static_cast<float>(value);
  return true;
}

// Keys in pairs receive a minimum and a maximum curve, those in curves a single one; a new list
// replaces the old curve whole, even when it is empty. A center without exactly two numbers falls
// through to false and is logged like an unknown key.
bool ApplyEmitterList(Emitter& e, const std::string& key, const std::vector<double>& numbers) {
  using TPair = std::pair<TValueCurve, TValueCurve>;
  static const std::map<std::string, TPair Emitter::*> pairs = {
      {"emissionDirection", &Emitter::emissionDirection}, {"visibility", &Emitter::visibility},
      {"velocity", &Emitter::velocity}, {"life", &Emitter::life}, {"size", &Emitter::size},
      {"spin", &Emitter::spin}, {"rotation", &Emitter::rotation}, {"angularVelocity", &Emitter::angularVelocity},
      {"motionRandomness", &Emitter::motionRandomness}, {"weight", &Emitter::weight}};
  static const std::map<std::string, TValueCurve Emitter::*> curves = {
      {"velocityOverLife", &Emitter::velocityOverLife}, {"angularVelocityOverLife", &Emitter::angularVelocityOverLife},
      {"motionRandomnessOverLife", &Emitter::motionRandomnessOverLife}, {"sizeOverLife", &Emitter::sizeOverLife},
      {"spinOverLife", &Emitter::spinOverLife}, {"weightOverLife", &Emitter::weightOverLife},
      {"visibilityOverLife", &Emitter::visibilityOverLife}, {"numberOfEmitted", &Emitter::numberOfEmitted}};
  if (const auto pair = pairs.find(key); pair != pairs.end()) {
    e.*(pair->second) = PairOf(numbers);
    return true;
  }
  if (const auto curve = curves.find(key); curve != curves.end()) {
    e.*(curve->second) = CurveOf(numbers.data(), numbers.size());
    return true;
  }
  if (key == "colorOverLife") {
    e.colorOverLife = ColorCurveOf(numbers);
    return true;
  }
  if (key == "center" && numbers.size() == 2) {
    e.centerX = static_cast<float>(numbers[0]);
    e.centerY = static_cast<float>(numbers[1]);
    return true;
  }
  return false;
}

// Keys that are not the system's own go on to the emitter, so those fields can be set only once
// there is one. A numeric imageChoice switches random choice off, as its text form in ApplyString
// switches it on.
bool ApplyNumber(TParticles& p, const std::string& key, double value) {
  if (key == "imageChoice") {
    p.imageInterval = value;
    p.randomImage = false;
  } else if (key == "creationRate") {
    p.creationRate = ToInt32(value);
  } else if (key == "maximum") {
    p.maximum = ToInt32(value);
  } else if (key == "warmup") {
    // Only the upper end is bounded; a negative count stays as it is, and the loop in RunWarmup
    // then makes no pass.
    p.warmup = std::min(ToInt32(value), kMaxWarmup);
  } else {
    return p.emitter && ApplyEmitterNumber(*p.emitter, key, value);
  }
  return true;
}

// For imageChoice the mere fact of being text selects random images, whatever the text says. For
// transferMode any text but "add" turns additive blending off.
bool ApplyString(TParticles& p, const std::string& key, const std::string& value) {
  if (key == "imageChoice") {
    p.randomImage = true;
    p.imageInterval = 0;
  } else if (key == "transferMode") {
    p.additive = value == "add";
  } else {
    return false;
  }
  return true;
}

// Takes the length from Lua, so zero bytes inside the text survive. lua_tolstring turns a number
// on the stack into a string in place, which is why ForEachEntry hands over a copy of its key.
std::string StringAt(lua_State* L, int index) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return text ? std::string(text, length) : std::string();
}

/// The string field of the table at index; empty when it is missing or no string.
bool GetStringField(lua_State* L, int index, const char* name, std::string& value) {
  const bool found = lua_getfield(L, index, name) == LUA_TSTRING;
  // Without a string field, value keeps what it held, so callers pass in an empty string.
  if (found) value = StringAt(L, -1);
  lua_pop(L, 1);
  return found;
}

/// Visits the entries of the table at index with key and value on top; number keys come as
/// their text, other keys are skipped.
template <typename Visit>
void ForEachEntry(lua_State* L, int index, Visit visit) {
  // The pushes below would shift a relative index such as the -1 from ReadImageCenters, so it is
  // made absolute first.
  index = lua_absindex(L, index);
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    const int keyType = lua_type(L, -2);
    if (keyType == LUA_TSTRING || keyType == LUA_TNUMBER) {
      // A copy: converting the key itself would confuse lua_next.
      lua_pushvalue(L, -2);
      const std::string key = StringAt(L, -1);
      lua_pop(L, 1);
      visit(key, lua_absindex(L, -1));
    }
    // Removes the value but leaves the key, from which lua_next goes on. The visitor therefore has
    // to leave the stack at the height it found.
    lua_pop(L, 1);
  }
}

// Hands out centres in the order the entries are visited. An entry that is no table uses up no
// frame; a table without exactly two numbers does, but leaves that frame's centre unchanged.
void ReadImageCenters(TParticles& p, lua_State* L, int description) {
  if (lua_getfield(L, description, "imageCenter") != LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  size_t frame = 0;
  ForEachEntry(L, -1, [&](const std::string&, int value) {
    if (lua_type(L, value) != LUA_TTABLE) return;
    const std::vector<double> center = ReadNumbers(L, value);
    if (center.size() == 2 && frame < p.frames.size()) {
      p.frames[frame].centerX = static_cast<float>(center[0]);
      p.frames[frame].centerY = static_cast<float>(center[1]);
    }
    ++frame;
  });
  lua_pop(L, 1);
}

void ReadImages(TParticles& p, lua_State* L, int list, int description) {
  p.imageNames.clear();
  for (lua_Integer i = 1; lua_rawgeti(L, list, i) == LUA_TSTRING; ++i) {
    p.imageNames.push_back(WithoutQelPath(StringAt(L, -1)));
    lua_pop(L, 1);
  }
  // Removes the value that ended the loop, which its body did not pop.
  lua_pop(L, 1);
  LoadParticleImages(p, p.imageNames);
  // Comes after loading because LoadParticleImages rebuilds the frames, and centres set earlier
  // would be lost.
  ReadImageCenters(p, L, description);
}

void ReadEmitter(TParticles& p, lua_State* L, int table) {
  std::string type;
  GetStringField(L, table, "emitterType", type);
  std::unique_ptr<Emitter> emitter = CreateEmitter(type);
  // An unknown type returns before p.emitter is touched, so an emitter set earlier stays.
  if (!emitter) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"no emittertype %s", FromUTF8(type).c_str());
    return;
  }
  if (auto* image = dynamic_cast<ImageEmitter*>(emitter.get())) {
    std::string path, imageType;
    GetStringField(L, table, "imageType", imageType);
    // Any type other than "alpha", a missing one included, counts as colour. It is settled before
    // LoadImage, which fills pointColors by it.
    image->imageType = imageType == "alpha" ? ImageEmitter::kAlpha : ImageEmitter::kColor;
    if (GetStringField(L, table, "image", path)) image->LoadImage(WithoutQelPath(path), image->imageType);
  }
  // The new emitter has to be in place before the entries are visited, because ApplyParticleKey
  // writes into p.emitter.
  p.emitter = std::move(emitter);
  ForEachEntry(L, table, [&](const std::string& key, int value) {
    if (key != "emitterType" && key != "image" && key != "imageType") ApplyParticleKey(p, L, key, value);
  });
}

}  // namespace

void ApplyParticleKey(TParticles& p, lua_State* L, const std::string& key, int index) {
  bool applied = false;
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      applied = key == "directionToRotation" && p.emitter;
      if (applied) p.emitter->directionToRotation = lua_toboolean(L, index);
      break;
    case LUA_TNUMBER:
      applied = ApplyNumber(p, key, lua_tonumber(L, index));
      break;
    case LUA_TSTRING:
      applied = ApplyString(p, key, StringAt(L, index));
      break;
    case LUA_TTABLE:
      // Lists belong to an emitter; without one they mean nothing yet.
      if (!p.emitter) return;
      applied = ApplyEmitterList(*p.emitter, key, ReadNumbers(L, index));
      break;
    default:
      return;
  }
  if (!applied) LogNoField(key);
}

std::unique_ptr<TParticles> ReadParticleDescription(lua_State* L, int index) {
  // Both the traversal and ReadImages use this index while further values lie on the stack, so a
  // relative one would point elsewhere.
  index = lua_absindex(L, index);
  auto particles = std::make_unique<TParticles>();
  ForEachEntry(L, index, [&](const std::string& key, int value) {
    switch (lua_type(L, value)) {
      case LUA_TNUMBER:
      case LUA_TSTRING:
        ApplyParticleKey(*particles, L, key, value);
        break;
      case LUA_TTABLE:
        if (key == "images") ReadImages(*particles, L, value, index);
        else if (key == "emitter") ReadEmitter(*particles, L, value);
        break;
      default:
        break;
    }
  });
  // Has to wait for the whole table: lua_next gives no fixed order, so emitter, images and limits
  // may each come last.
  particles->RunWarmup();
  return particles;
}

std::unique_ptr<TParticles> ReadParticleDescriptionText(lua_State* L, const std::string& text) {
  if (!L) return nullptr;
  const int top = lua_gettop(L);
  const std::string chunk = "return " + text;
  std::unique_ptr<TParticles> particles;
  // The call runs only if the text compiled. Either failure leaves its message on top of the
  // stack, where the log line reads it.
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=particle system", "t") != LUA_OK ||
      lua_pcall(L, 0, 1, 0) != LUA_OK) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Failed to run string in Lua: %s", FromUTF8(StringAt(L, -1)).c_str());
  } else if (lua_type(L, -1) != LUA_TTABLE) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"a particle system description is no table");
  } else {
    particles = ReadParticleDescription(L, -1);
  }
  // Drops the table or the error message, whichever branch was taken.
  lua_settop(L, top);
  return particles;
}
