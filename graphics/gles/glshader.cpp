// Programs compiled from the containers' GLSL or from source, with locations cached per name.
#include "graphics/gles/glshader.h"

#include "base/fileops.h"
#include "base/log.h"
#include "graphics/builtin/builtinshaders.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderpicture.h"

#include <cstring>

namespace {

// Turns a shader container or plain GLSL into a linked program and feeds it uniforms and textures.
// A container comes from the built-in table, a file or memory, and its two stages go through
// precision raising to the common compile step. Uniform setters make the program current, look the
// location up in a cache and send the value through the frame record, so values stay in order with
// held draws. Textures are only remembered by location when set; BindTextures puts them on units
// and points the samplers at them before a draw.
constexpr int32_t kAttributeBuckets = 32;
constexpr int32_t kUniformBuckets = 512;
// Units 0 and 1 belong to the renderer's own draws.
constexpr int kFirstShaderTextureUnit = 2;

/// Every occurrence of from, replaced in place.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

/// Some GPUs compute mediump and lowp in half floats, which the engine's shaders are not written for.
void RaisePrecision(std::string& source) {
  ReplaceAll(source, " lowp", " highp");
  ReplaceAll(source, " mediump", " highp");
}

/// The info log of a shader or program at the level given; false when it is neither.
bool PrintLog(GLuint object, int level) {
  GLint length = 0;
  bool isShader = glIsShader(object);
  if (isShader) {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  } else if (glIsProgram(object)) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    LogMessage(kLogError, L"printlog: Not a shader or a program\n");
    return false;
  }
  // An object without a log is still a success.
  if (length < 1) return true;
  std::string log(static_cast<size_t>(length), '\0');
  if (isShader)
    glGetShaderInfoLog(object, length, nullptr, log.data());
  else
    glGetProgramInfoLog(object, length, nullptr, log.data());
  // GL's length counts the closing zero, so the text is cut at the first one.
  log.resize(std::strlen(log.c_str()));
  if (!log.empty() && gLogLevel >= level) LogWithUTF8(level, L"log: %s", log);
  return true;
}

// A null source gives 0 and leaves ok alone, so a program can be built without that stage. A stage
// that fails to compile still returns its name, because its log is read later and DeleteObjects
// must find it. The flag is only ever lowered, so one flag can gather the result of both stages.
GLuint CompileStage(GLenum type, const char* source, TGLObjectCounts& counts, bool& ok) {
  if (!source) return 0;
  GLuint shader = glCreateShader(type);
  if (!shader) {
    ok = false;
    return 0;
  }
  ++counts.shaders;
  GLint length = static_cast<GLint>(std::strlen(source));
  glShaderSource(shader, 1, &source, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) ok = false;
  return shader;
}

}  // namespace

GLShader::GLShader(std::shared_ptr<TGLState> state)
    : state_(std::move(state)), attributeLocations_(kAttributeBuckets), uniformLocations_(kUniformBuckets) {}

GLShader::~GLShader() {
  textures_.clear();
  DeleteObjects();
}

// Drops whatever exists and zeroes the names, so it also cleans up after a half-finished compile,
// and the object can then be compiled again.
void GLShader::DeleteObjects() {
  state_->record.Barrier();
  if (program_) {
    // GL may reuse the number for a later program, which the state would otherwise take for the
    // one already in use.
    state_->ForgetProgram(program_);
    glDeleteProgram(program_);
    --state_->counts.programs;
  }
  for (GLuint* shader : {&fragmentShader_, &vertexShader_})
    if (*shader) {
      glDeleteShader(*shader);
      --state_->counts.shaders;
    }
  program_ = fragmentShader_ = vertexShader_ = 0;
}

bool GLShader::LoadFromContainer(const char* name) {
  if (!name) return false;
  std::string container;
  // A built-in shader wins over a file of the same name. The file is tried when the table has no
  // such entry or the entry does not inflate.
  if (!FindBuiltinShader(name, container) || container.empty()) container = LoadFileToString(name);
  return LoadFromBinary(container, name);
}

// Needs both a pixel and a vertex entry for GLSL, and compiles nothing if either is missing.
// Precision is raised here, so source given directly to CompileRuntime keeps its own qualifiers.
bool GLShader::LoadFromBinary(const std::string& container, const char* name) {
  if (program_) return false;
  TShaderSourceEntry fragment, vertex;
  if (!ReadShaderEntry(container, name, "glsl", "ps", fragment)) return false;
  if (!ReadShaderEntry(container, name, "glsl", "vs", vertex)) return false;
  RaisePrecision(fragment.body);
  RaisePrecision(vertex.body);
  return CompileRuntime(fragment.body.c_str(), vertex.body.c_str(), false);
}

bool GLShader::CompileRuntime(const char* fragmentSource, const char* vertexSource, bool) {
  // A working program is never replaced: a second load returns false and leaves the first in use.
  if (program_) return false;
  state_->record.Barrier();
  bool ok = true;
  fragmentShader_ = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, state_->counts, ok);
  vertexShader_ = CompileStage(GL_VERTEX_SHADER, vertexSource, state_->counts, ok);
  // Linking is tried even after a stage failed, so that the logs of both stages and the program
  // can be printed together.
  program_ = glCreateProgram();
  if (program_) {
    ++state_->counts.programs;
    if (vertexShader_) glAttachShader(program_, vertexShader_);
    if (fragmentShader_) glAttachShader(program_, fragmentShader_);
    glLinkProgram(program_);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) ok = false;
  } else {
    ok = false;
  }
  // A failed program's logs are errors; a working one's are remarks.
  int level = ok ? kLogInfo : kLogError;
  for (GLuint object : {fragmentShader_, vertexShader_, program_})
    if (object) PrintLog(object, level);
  // Comes after the logs, which can no longer be read once the objects are deleted.
  if (!ok) DeleteObjects();
  return ok;
}

void GLShader::Use() {
  if (program_) state_->UseProgram(program_);
}

// The place in the list decides the unit: entries 0, 1 and 2 go to units 2, 3 and 4. An entry with
// nothing to show keeps its place, so if entry 1 is empty, entry 2 still uses unit 4.
void GLShader::BindTextures() {
  Use();
  for (size_t i = 0; i < textures_.size(); ++i) {
    auto& [location, picture] = textures_[i];
    int unit = kFirstShaderTextureUnit + static_cast<int>(i);
    if (TFramebuffer* framebuffer = picture->GetPartFramebuffer()) {
      framebuffer->BindColorTexture(unit);
    } else if (TTexture* texture = picture->GetPartTexture()) {
      texture->Bind(unit);
      // Addressing is kept by location and not with the picture, so it still applies after another
      // picture is set for the same sampler.
      auto found = addressing_.find(location);
      if (found != addressing_.end()) {
        const TTextureAddressing& a = found->second;
        texture->SetWrapMode(a.mode, a.r, a.g, a.b, a.a);
      }
    } else {
      // The sampler keeps its earlier value, as there is nothing to bind for it.
      continue;
    }
    SetUniformIntAt(location, unit);
  }
}

void GLShader::SetUniformIntAt(int location, int value) {
  Use();
  state_->record.Uniform1i(location, value);
}

// GL sets uniforms on the program in use, so the program is made current before the lookup. The
// setters treat -1 as nothing to do, which covers a missing program, a null name and a uniform the
// shader lacks.
int GLShader::PrepareUniform(const char* name) {
  Use();
  return program_ ? GetUniformLocation(name) : -1;
}

void GLShader::SetInt(const char* name, int value) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.Uniform1i(location, value);
}

void GLShader::SetFloat(const char* name, float value) {
  int location = PrepareUniform(name);
  // The address of a parameter is enough, because a held command copies the value.
  if (location != -1) state_->record.UniformFloats(location, 1, 1, &value);
}

void GLShader::SetVec2(const char* name, float x, float y) {
  int location = PrepareUniform(name);
  if (location == -1) return;
  const float values[] = {x, y};
  state_->record.UniformFloats(location, 2, 1, values);
}

void GLShader::SetVec3(const char* name, float x, float y, float z) {
  int location = PrepareUniform(name);
  if (location == -1) return;
  const float values[] = {x, y, z};
  state_->record.UniformFloats(location, 3, 1, values);
}

void GLShader::SetVec4(const char* name, float x, float y, float z, float w) {
  int location = PrepareUniform(name);
  if (location == -1) return;
  const float values[] = {x, y, z, w};
  state_->record.UniformFloats(location, 4, 1, values);
}

void GLShader::SetVec2v(const char* name, const float* values) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.UniformFloats(location, 2, 1, values);
}

void GLShader::SetVec3v(const char* name, const float* values) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.UniformFloats(location, 3, 1, values);
}

void GLShader::SetVec4v(const char* name, const float* values) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.UniformFloats(location, 4, 1, values);
}

void GLShader::SetMat3(const char* name, const float* values) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.UniformMatrices(location, 3, 1, values);
}

void GLShader::SetMat4(const char* name, const float* values) {
  int location = PrepareUniform(name);
  if (location != -1) state_->record.UniformMatrices(location, 4, 1, values);
}

void GLShader::SetMat4Array(const char* name, int count, const float* values) {
  int location = PrepareUniform(name);
  // A negative count would become a huge byte size in the record.
  if (location != -1 && count > 0) state_->record.UniformMatrices(location, 4, count, values);
}

// Looks the name up as given, while the framebuffer and addressing calls put "_t_" in front. A
// null path is loaded as an empty one.
void GLShader::SetTexture(const char* name, const char* path) {
  Use();
  int location = GetUniformLocation(name);
  if (location == -1) return;
  if (TShaderPicture* picture = ReuseShaderPicture(textures_, location)) picture->LoadFile(path ? path : "");
}

void GLShader::SetTextureFramebuffer(const char* name, TFramebuffer* framebuffer) {
  // For "sky" this asks for "_t_sky", and GetUniformLocation falls back to plain "sky".
  int location = GetUniformLocation((std::string("_t_") + name).c_str());
  if (location == -1) return;
  if (TShaderPicture* picture = ReuseShaderPicture(textures_, location)) picture->SetFramebuffer(framebuffer);
}

void GLShader::SetTextureAddressing(const char* name, int mode, float r, float g, float b, float a) {
  int location = GetUniformLocation((std::string("_t_") + name).c_str());
  if (location == -1) return;
  // Only stored here; it reaches the texture at the next BindTextures. A later call for the same
  // sampler replaces it.
  addressing_[location] = {r, g, b, a, mode};
}

int GLShader::GetUniformLocation(const char* name) {
  if (!program_ || !name) return -1;  // nothing to cache before the program exists
  // A remembered -1 counts as found too, so a missing uniform is asked for and logged only once.
  if (auto* node = uniformLocations_.Find(name)) return node->value;
  GLint location = glGetUniformLocation(program_, name);
  std::string text(name);
  // Drops the first three characters: "_t_sky" becomes "sky". Only the leading underscore and the
  // length are checked.
  if (location == -1 && text.size() >= 3 && text[0] == '_') location = glGetUniformLocation(program_, name + 3);
  // The renderer offers every shader its values ("renderpass", "resolution"); a shader that
  // leaves one out is no fault worth a line in a player's log.
  if (location == -1 && gLogLevel >= kLogMax) LogWithUTF8(kLogMax, L"no uniform %s in shader", text);
  // Stored under the name asked for, even when the shorter one matched, so the next call needs no
  // second lookup.
  uniformLocations_.Set(text, location);
  return location;
}

// Cached like uniforms, misses included, but without a second try under a shorter name.
int GLShader::GetAttributeLocation(const char* name) {
  if (!program_ || !name) return -1;
  if (auto* node = attributeLocations_.Find(name)) return node->value;
  GLint location = glGetAttribLocation(program_, name);
  if (location == -1 && gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"no attrib %s in shader", std::string(name));
  attributeLocations_.Set(name, location);
  return location;
}
