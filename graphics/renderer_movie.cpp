// Movie frames: a video picture converted from planar YUV on the GPU, or uploaded as RGB,
// and drawn into the render area.
#include "graphics/graphicssubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"

#include <algorithm>
#include <cstring>

namespace {

float F(int value) { return static_cast<float>(value); }

// Rounds up to whole four-byte texels: 5 bytes give 8 / 4 = 2 texels, and 8 bytes give 11 / 4 = 2
// as well.
int TexelsFor(int bytes) { return (bytes + 3) / 4; }

}  // namespace

// Finds the largest centred rectangle with the picture's proportions inside the render area and
// writes only the four corner fields. A picture without width or height keeps its old corners,
// because both branches divide by those sizes.
void TRenderer::FitMovieFrame(TMovieFrame& frame) const {
  const float rw = F(GetRenderWidth()), rh = F(GetRenderHeight());
  const float w = F(frame.width), h = F(frame.height);
  if (w <= 0 || h <= 0) return;
  // The left side is the height the picture would need at full render width. For 640x480 in
  // 1920x1080 that is 1440, more than 1080, so the height limits: x0 = (1920 - 1440) / 2 = 240 and
  // x1 = 1680.
  if (rw * h / w > rh) {
    frame.x0 = (rw - rh * w / h) / 2;
    frame.x1 = rw - frame.x0;
    frame.y0 = 0;
    frame.y1 = rh;
  } else {
    frame.x0 = 0;
    frame.x1 = rw;
    // Here the width limits and the bars go above and below: 1920x800 in 1920x1080 gives y0 = 140
    // and y1 = 940.
    frame.y0 = (rh - rw * h / w) / 2;
    frame.y1 = rh - frame.y0;
  }
}

// The caller owns the result and gives it back through DeleteMovieFrame. No texture is made here;
// the first RenderMovieFrameYUV or the first DrawMovieFrame with RGB data does that.
TMovieFrame* TRenderer::CreateMovieFrame(int width, int height, bool fit) {
  auto* frame = new TMovieFrame;
  frame->width = width;
  frame->height = height;
  frame->largestSide = std::min(GetMaxTextureSize(), std::max(width, height));
  if (fit) {
    FitMovieFrame(*frame);
  } else {
    // Integer halves put the corner on a whole pixel: 801 and 100 give 400 - 50 = 350. A picture
    // larger than the render area gets a negative corner.
    frame->x0 = F(GetRenderWidth() / 2 - width / 2);
    frame->y0 = F(GetRenderHeight() / 2 - height / 2);
    frame->x1 = frame->x0 + F(width);
    frame->y1 = frame->y0 + F(height);
  }
  return frame;
}

// Returns the plane itself when its rows already fill whole texels, otherwise a copy in the shared
// scratch buffer that lasts only until the next padded plane. The texels must cover rowBytes, or
// the unsigned padding size below would wrap around.
const uint8_t* TRenderer::PaddedPlane(const uint8_t* plane, int rowBytes, int rows, int texels) {
  const size_t paddedRow = static_cast<size_t>(texels) * 4;
  if (paddedRow == static_cast<size_t>(rowBytes)) return plane;
  // Rows of a width that is no multiple of four bytes would shift against the texture's rows.
  const size_t bytes = paddedRow * static_cast<size_t>(rows);
  // The buffer only grows, so it may be longer than this plane and hold older bytes behind it.
  if (gRendererShared.uploadScratch.size() < bytes) gRendererShared.uploadScratch.resize(bytes);
  uint8_t* out = gRendererShared.uploadScratch.data();
  for (int row = 0; row < rows; ++row) {
    // With 6-byte rows and 2 texels a padded row is 8 bytes: row 1 is read from byte 6, written at
    // byte 8 and followed by two zeros.
    std::memcpy(out + paddedRow * row, plane + static_cast<size_t>(rowBytes) * row, rowBytes);
    std::memset(out + paddedRow * row + rowBytes, 0, paddedRow - rowBytes);
  }
  return out;
}

// Converts one picture into the frame's own framebuffer, which DrawMovieFrame later samples. The
// planes lie one after another without gaps, Y then U then V. Sizes below 2 are refused because
// the halved chroma planes would be empty.
void TRenderer::RenderMovieFrameYUV(TMovieFrame* frame, const uint8_t* planes) {
  if (!frame || !planes || !resourcesCreated_ || frame->width < 2 || frame->height < 2) return;
  TGraphicsSubSystem& backEnd = *gGraphicsSubSystem;
  // Remembered because the frame's framebuffer is bound below; the end of the method returns to
  // this target, or to the screen if there was none.
  TFramebuffer* remembered = backEnd.GetCurrentFramebuffer();
  const int w = frame->width, h = frame->height;
  const int chromaW = w / 2, chromaH = h / 2;
  if (!shaders_->yuv) {
    shaders_->yuv.reset(backEnd.CreateShader());
    shaders_->yuv->LoadFromContainer("yuv.bin");
  }
  // Four luma or chroma bytes share one texel; the shader picks the byte of each pixel.
  if (!frame->framebuffer) {
    frame->framebuffer.reset(backEnd.CreateFramebuffer());
    frame->framebuffer->Create(false, false, w, h);
    frame->yPlane.reset(backEnd.CreateTexture());
    frame->yPlane->Create(true, true, 0, 0, 4, TexelsFor(w), h);
    frame->uPlane.reset(backEnd.CreateTexture());
    frame->uPlane->Create(true, true, 0, 0, 4, TexelsFor(chromaW), chromaH);
    frame->vPlane.reset(backEnd.CreateTexture());
    frame->vPlane->Create(true, true, 0, 0, 4, TexelsFor(chromaW), chromaH);
  }
  frame->framebuffer->Bind();
  TShader& shader = *shaders_->yuv;
  shader.Use();
  shader.SetInt("texy", 0);
  shader.SetInt("texu", 1);
  shader.SetInt("texv", 2);
  // The plane sizes give the offsets: at 640x360 luma takes 230400 bytes, so U starts at 230400
  // and V, after 57600 more, at 288000.
  const size_t lumaBytes = static_cast<size_t>(w) * h;
  const size_t chromaBytes = static_cast<size_t>(chromaW) * chromaH;
  // Each upload must come before the next PaddedPlane call, which may overwrite the same scratch
  // buffer.
  frame->yPlane->Upload(PaddedPlane(planes, w, h, TexelsFor(w)));
  frame->uPlane->Upload(PaddedPlane(planes + lumaBytes, chromaW, chromaH, TexelsFor(chromaW)));
  frame->vPlane->Upload(PaddedPlane(planes + lumaBytes + chromaBytes, chromaW, chromaH, TexelsFor(chromaW)));
  frame->yPlane->Bind(0);
  frame->uPlane->Bind(1);
  frame->vPlane->Bind(2);
  shader.SetVec2("size", F(w), F(h));
  shader.SetVec2("uvSize", F(chromaW), F(chromaH));
  const TMatrix4 mvp = OrthoMatrix(0, F(w), F(h), 0);
  shader.SetMat4("mvp_mat", mvp.m);
  // Only the texture rows are swapped for a back end that is upside down; the positions stay the
  // same.
  const bool flipped = backEnd.upsideDown;
  const float vTop = flipped ? 0.0f : 1.0f, vBottom = flipped ? 1.0f : 0.0f;
  const float quad[16] = {0, 0, 0, vTop, F(w), 0, 1, vTop, F(w), F(h), 1, vBottom, 0, F(h), 0, vBottom};
  // Without a buffer the draw is skipped, but the textures are still unbound and the old target
  // still restored.
  if (TBuffer* buffer = NextVertexBuffer()) {
    buffer->Upload(sizeof quad, quad);
    backEnd.SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 16, 2, 4, true},
                            TVertexAttribute{shader.GetAttributeLocation("texcoord"), 8, 16, 2, 4, true});
    singleQuadIndices_->Bind();
    backEnd.DrawIndexedTriangles(0, 6);
  }
  for (int unit = 0; unit < 3; ++unit) backEnd.UnbindTextureUnit(unit);
  if (remembered)
    remembered->Bind();
  else
    backEnd.BindScreenFramebuffer();
}

void TRenderer::DrawMovieFrame(TMovieFrame* frame, const uint8_t* rgb, uint32_t color, float x, float y, float width,
                               float height) {
  if (!frame || !resourcesCreated_) return;
  TGraphicsSubSystem& backEnd = *gGraphicsSubSystem;
  // An x of -1 takes both left and top from the frame, and y is then ignored. A width of -1 means
  // the picture's own size, and -2 reaches to the frame's far corner; height is ignored in both
  // cases.
  const float left = x == -1 ? frame->x0 : x;
  const float top = x == -1 ? frame->y0 : y;
  float right = left + width, bottom = top + height;
  if (width == -1) {
    right = left + F(frame->width);
    bottom = top + F(frame->height);
  } else if (width == -2) {
    right = frame->x1;
    bottom = frame->y1;
  }
  if (rgb) {
    // Three bytes a texel: the decoder's packed RGB goes up as it is.
    if (!frame->rgb) {
      frame->rgb.reset(backEnd.CreateTexture());
      frame->rgb->Create(false, false, 0, 0, 3, frame->width, frame->height);
    }
    frame->rgb->UploadRect(0, 0, frame->width, frame->height, rgb);
  }
  // Once RGB data has been uploaded, its texture wins over the converted YUV picture. A call
  // without RGB data draws the last picture again, and a frame that has neither draws nothing.
  if (frame->rgb)
    frame->rgb->Bind(0);
  else if (frame->framebuffer)
    frame->framebuffer->BindColorTexture(0);
  else
    return;
  // Later frames follow a resized render area.
  FitMovieFrame(*frame);
  TShader& shader = *shaders_->textured;
  shader.Use();
  // The colour holds alpha in the top byte and red in the lowest, and goes to the shader
  // premultiplied. For 0x80FFFFFF alpha is 128, so every channel becomes 255 * 128 / 65025, about
  // 0.5.
  const float alpha = F(static_cast<int>(color >> 24));
  const float scale = alpha / (255.0f * 255.0f);
  shader.SetVec4("color", F(color & 0xFF) * scale, F((color >> 8) & 0xFF) * scale, F((color >> 16) & 0xFF) * scale,
                 alpha / 255.0f);
  shader.SetInt("texel", 0);
  const float u = frame->extentU, v = frame->extentV;
  const float quad[16] = {left, top, 0, 0, right, top, u, 0, right, bottom, u, v, left, bottom, 0, v};
  DrawQuad(shader, quad);
}

// Accepts null. Afterwards the caller's pointer is dangling.
void TRenderer::DeleteMovieFrame(TMovieFrame* frame) {
  if (!frame) return;
  frame->rgb.reset();
  frame->framebuffer.reset();
  frame->uPlane.reset();
  frame->vPlane.reset();
  frame->yPlane.reset();
  delete frame;
}
