// Programs of the OpenGL ES back end, always compiled from GLSL source at run time.
#pragma once

#include "base/hashmap.h"
#include "graphics/gles/glstate.h"
#include "graphics/shader.h"
#include "graphics/shaderconstantbuffer.h"
#include "graphics/shaderpicture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GLShader : public TShader {
public:
  explicit GLShader(std::shared_ptr<TGLState> state);
  ~GLShader() override;

  /// A built-in shader of that name, else the container file at that path.
  bool LoadFromContainer(const char* name) override;
  /// Compiles the container's "glsl" stages at high precision.
  bool LoadFromBinary(const std::string& container, const char* name) override;
  /// False, with nothing changed, when the program already exists; false, with the info logs
  /// logged and no program kept, when a stage does not compile or the program does not link.
  bool CompileRuntime(const char* fragmentSource, const char* vertexSource, bool reserved) override;
  void Use() override;
  /// Makes the program current and binds its own textures from unit 2 on.
  void BindTextures() override;
  bool IsValid() override { return program_ != 0; }
  void SetUniformIntAt(int location, int value) override;
  void SetInt(const char* name, int value) override;
  void SetFloat(const char* name, float value) override;
  void SetVec2(const char* name, float x, float y) override;
  void SetVec3(const char* name, float x, float y, float z) override;
  void SetVec4(const char* name, float x, float y, float z, float w) override;
  void SetVec2v(const char* name, const float* values) override;
  void SetVec3v(const char* name, const float* values) override;
  void SetVec4v(const char* name, const float* values) override;
  void SetMat3(const char* name, const float* values) override;
  void SetMat4(const char* name, const float* values) override;
  void SetMat4Array(const char* name, int count, const float* values) override;
  void SetTexture(const char* name, const char* path) override;
  void SetTextureFramebuffer(const char* name, TFramebuffer* framebuffer) override;
  void SetTextureAddressing(const char* name, int mode, float r, float g, float b, float a) override;
  /// Looked up once per name, -1 included; a "_t_" name falls back to the bare sampler name.
  int GetUniformLocation(const char* name) override;
  int GetAttributeLocation(const char* name) override;

  GLuint GetProgram() const { return program_; }

private:
  /// Use, then the location; -1 means the setter does nothing.
  int PrepareUniform(const char* name);
  void DeleteObjects();

  std::shared_ptr<TGLState> state_;
  GLuint program_ = 0;
  GLuint fragmentShader_ = 0;
  GLuint vertexShader_ = 0;
  std::map<int32_t, TTextureAddressing> addressing_;
  TShaderPictureList textures_;
  TStringHashMap<std::string, int32_t> attributeLocations_;
  TStringHashMap<std::string, int32_t> uniformLocations_;
};
