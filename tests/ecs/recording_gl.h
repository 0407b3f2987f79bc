// The OpenGL ES back end, also writing each draw call as a line while it records: the bounds of
// the positions in the bound vertex buffer and the "color" uniform as the renderer set them.
#pragma once

#include "graphics/gles/glsubsystem.h"

#include <cstdint>
#include <string>
#include <vector>

class TRecordingGL final : public TGraphicsSubSystemGL {
public:
  TRecordingGL(SDL_Window* window, std::vector<std::string>& lines);

  bool recording = false;

  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override;
  void SetVertexLayout(const TVertexAttribute& a) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b, const TVertexAttribute& c) override;
  void DrawTriangles(int first, int count) override;
  void DrawIndexedTriangles(int firstIndex, int count) override;

  /// The vertex data of the buffer bound now.
  void BindVertices(const std::vector<uint8_t>* data) { vertices_ = data; }

private:
  void Record();

  std::vector<std::string>& lines_;
  const std::vector<uint8_t>* vertices_ = nullptr;
  TVertexAttribute position_;
};
