// A game shader for tests that writes each call with its arguments as one line.
#pragma once

#include "graphics/shader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

/// Writes each call with its arguments as one line.
class TCallShader final : public TShader {
public:
  // Keeps a reference to the list, so the list has to outlive the shader.
  explicit TCallShader(std::vector<std::string>& calls) : calls_(calls) {}
  bool LoadFromContainer(const char*) override { return true; }
  bool LoadFromBinary(const std::string&, const char*) override { return true; }
  void Use() override { Log("Use"); }
  void BindTextures() override { Log("BindTextures"); }
  bool IsValid() override { return true; }
  void SetUniformIntAt(int, int) override {}
  void SetInt(const char* n, int v) override { Log("SetInt " + std::string(n) + " " + std::to_string(v)); }
  void SetFloat(const char* n, float v) override { Log("SetFloat " + std::string(n) + " " + Number(v)); }
  // Only the name is written here and in SetVec3, so the components can't be checked through the
  // log.
  void SetVec2(const char* n, float, float) override { Log("SetVec2 " + std::string(n)); }
  void SetVec3(const char* n, float, float, float) override { Log("SetVec3 " + std::string(n)); }
  // The last component is enough to show that all four arrived: {1, 2, 3, 0.5} gives "SetVec4 c
  // 0.5".
  void SetVec4(const char* n, float, float, float, float w) override { Log("SetVec4 " + std::string(n) + " " + Number(w)); }
  // A setter with an empty body leaves no line, so a test can't tell a call to it from no call.
  void SetVec2v(const char*, const float*) override {}
  void SetVec3v(const char*, const float*) override {}
  void SetVec4v(const char*, const float*) override {}
  // Reads the last of nine floats, and the 4x4 setters the last of sixteen, so the caller's array
  // must be that long.
  void SetMat3(const char* n, const float* v) override { Log("SetMat3 " + std::string(n) + " " + Number(v[8])); }
  void SetMatrix3(const char*, const float*) override {}
  void SetMat4(const char* n, const float* v) override { Log("SetMat4 " + std::string(n) + " " + Number(v[15])); }
  void SetMat4Array(const char*, int, const float*) override {}
  void SetMatrix4(const char* n, const float* v) override { Log("SetMatrix4 " + std::string(n) + " " + Number(v[15])); }
  void SetTexture(const char* n, const char* p) override { Log("SetTexture " + std::string(n) + " " + p); }
  void SetTextureFramebuffer(const char* n, TFramebuffer*) override { Log("SetTextureFramebuffer " + std::string(n)); }
  void SetTextureAddressing(const char* n, int mode, float, float, float, float a) override {
    Log("SetTextureAddressing " + std::string(n) + " " + std::to_string(mode) + " " + Number(a));
  }
  int GetUniformLocation(const char*) override { return -1; }
  // The length of the name serves as its location, so a test can predict the result: "uv" gives 2.
  int GetAttributeLocation(const char* n) override { return static_cast<int>(std::strlen(n)); }

private:
  static std::string Number(float v) {
    char text[32];
    // The format drops trailing zeros, so 9.0f is written as 9 and 3.7f as 3.7.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
  void Log(const std::string& call) { calls_.push_back(call); }
  std::vector<std::string>& calls_;
};
