// Resampling a picture to another size with FFmpeg's scaler.
extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "assets/pictures/picturemem.h"
#include "base/log.h"

// Makes this picture a resampled copy of another: the buffer is sized and reserved with the
// source's texel size, the layout and transparency settings are carried over, and the rows are
// then copied or run through swscale. Both sides are clamped to at least 1, so a request for 0 x 5
// gives 1 x 5. It returns false when the source has no pixels, the buffer cannot be reserved or no
// scaler context can be made.
bool TPictureMEM::ScaleFrom(const TPictureMEM& source, int32_t width, int32_t height,
                            bool bottomUp) {
  if (!source.pixels_) return false;
  SetSize(std::max(width, 1), std::max(height, 1));
  if (!ReserveBuffer(source.bytesPerTexel_ == 4)) return false;
  SetAlpha(true);
  bottomUp_ = bottomUp;
  rgbOrder_ = source.rgbOrder_;
  SetTransparency(source.GetTransparency());
  // Equal sizes need no filter, so the texels stay exactly as they were.
  if (bufferWidth_ == source.bufferWidth_ && bufferHeight_ == source.bufferHeight_) {
    std::copy(source.pixels_, source.pixels_ + GetPixelBytes(), pixels_);
    return true;
  }
  // Every source row takes part, the last one too.
  AVPixelFormat format = bytesPerTexel_ == 4 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
  int32_t sourceWidth = std::max(source.bufferWidth_, 1), sourceHeight = std::max(source.bufferHeight_, 1);
  SwsContext* context = sws_getContext(sourceWidth, sourceHeight, format, bufferWidth_, bufferHeight_,
                                       format, SWS_LANCZOS, nullptr, nullptr, nullptr);
  // Bilinear is the fallback when swscale gives no Lanczos context for these sizes.
  if (!context)
    context = sws_getContext(sourceWidth, sourceHeight, format, bufferWidth_, bufferHeight_, format,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!context) {
    if (gLogLevel >= 0) LogMessage(0, L"Cannot initialize the conversion context");
    return false;
  }
  const uint8_t* from[1] = {source.pixels_};
  int fromStride[1] = {source.rowBytes_};
  uint8_t* to[1] = {pixels_};
  int toStride[1] = {rowBytes_};
  sws_scale(context, from, fromStride, 0, sourceHeight, to, toStride);
  sws_freeContext(context);
  return true;
}
