// The OpenGL ES back end, also keeping the vertices and index count of every indexed draw:
// the floats last uploaded to a vertex buffer, which the skeleton's draws upload just before.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/gles/glsubsystem.h"

struct TRecordedDraw {
  std::vector<float> vertices;  // x, y, u, v per vertex
  int indexCount = 0;
};

class TVertexRecorderGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;

  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override;
  void DrawIndexedTriangles(int firstIndex, int count) override;

  std::vector<TRecordedDraw> draws;
  std::vector<float> lastVertices;
  int buffersCreated = 0;
};
