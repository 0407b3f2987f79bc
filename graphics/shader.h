// A shader program: one vertex and one fragment stage, uniforms and textures set by name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class TFramebuffer;

/// Names are zero-terminated 8-bit strings. A texture is addressed by its sampler's name.
class TShader {
public:
  TShader() = default;
  virtual ~TShader() = default;
  TShader(const TShader&) = delete;
  TShader& operator=(const TShader&) = delete;

  /// A built-in shader of that name, else the container file at that path.
  virtual bool LoadFromContainer(const char* name) = 0;
  /// The name only serves the messages.
  virtual bool LoadFromBinary(const std::string& container, const char* name) = 0;
  /// GLSL source compiled at run time; a back end without it refuses (logged, false).
  virtual bool CompileRuntime(const char* fragmentSource, const char* vertexSource, bool reserved);
  virtual void Use() = 0;
  /// Binds the shader's own textures; does not make the program current.
  virtual void BindTextures() = 0;
  virtual bool IsValid() = 0;
  virtual void SetUniformIntAt(int location, int value) = 0;
  virtual void SetInt(const char* name, int value) = 0;
  virtual void SetFloat(const char* name, float value) = 0;
  virtual void SetVec2(const char* name, float x, float y) = 0;
  virtual void SetVec3(const char* name, float x, float y, float z) = 0;
  virtual void SetVec4(const char* name, float x, float y, float z, float w) = 0;
  virtual void SetVec2v(const char* name, const float* values) = 0;
  virtual void SetVec3v(const char* name, const float* values) = 0;
  virtual void SetVec4v(const char* name, const float* values) = 0;
  /// Nine floats in column order.
  virtual void SetMat3(const char* name, const float* values) = 0;
  /// Another name for SetMat3.
  virtual void SetMatrix3(const char* name, const float* values) { SetMat3(name, values); }
  /// Sixteen floats in column order.
  virtual void SetMat4(const char* name, const float* values) = 0;
  /// Count matrices of sixteen floats, one after the other.
  virtual void SetMat4Array(const char* name, int count, const float* values) = 0;
  /// Another name for SetMat4.
  virtual void SetMatrix4(const char* name, const float* values) { SetMat4(name, values); }
  /// The picture file at path (UTF-8) becomes the sampler's texture.
  virtual void SetTexture(const char* name, const char* path) = 0;
  virtual void SetTextureFramebuffer(const char* name, TFramebuffer* framebuffer) = 0;
  /// Wrap mode as TTexture::SetWrapMode takes it, and a border colour.
  virtual void SetTextureAddressing(const char* name, int mode, float r, float g, float b, float a) = 0;
  /// -1 when the program has no such uniform.
  virtual int GetUniformLocation(const char* name) = 0;
  virtual int GetAttributeLocation(const char* name) = 0;

  /// By the count: 2, 3 or 4 a vector, 9 a 3 x 3 and 16 a 4 x 4 matrix; false for any other.
  bool SetFloats(const char* name, const float* values, size_t count);

  // Kept for the callers; the shader itself never reads them.
  std::string drawCallbackName;  ///< Lua draw callback
  std::string callbackName;  ///< second Lua callback
  std::function<void()> nativeCallback;
};
