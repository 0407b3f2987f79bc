// The text form of a shader container inside scene data and scripts: "QSCBIN", then base64 of
// a 32-bit little-endian uncompressed size followed by the container's zlib stream.
#pragma once

#include <string>

class TShader;

/// The container; empty when the text holds no "QSCBIN" or is shorter than six bytes, and empty
/// with "decompressing shader failed" logged when the payload does not inflate.
std::string DecodeCompiledShader(const std::string& text);

/// A "QSCBIN" text loads from its container under the name "memory-file", another text by
/// name; false when it did not load (the decoder or the back end logs why).
bool LoadShaderFromText(TShader& shader, const std::string& text);
