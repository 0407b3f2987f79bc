// The held-back frame: each command is its number, its arguments and any data, in 32-bit words.
#include "graphics/gles/glframerecord.h"

#include <bit>
#include <cstring>

// Turns GL calls into a flat list of words that can be replayed or compared with the list of the
// frame before. The public calls pass through Hold or HoldData, which write the command down
// inside a frame and say whether it must also reach GL now. EndFrame then either replays the list
// with Run or drops it as a repeat, and keeps it for the next comparison. The writing call and its
// case in Run must agree on the number and order of words, since the list stores no lengths of its
// own.
enum TGLFrameRecord::TOp : uint32_t {
  kActiveTexture, kBindTexture, kUseProgram, kBindBuffer, kBufferData, kArrayEnabled, kAttribPointer,
  kDrawArrays, kDrawElements, kBindFramebuffer, kBindRenderbuffer, kViewport, kClearColor, kClear,
  kBlendFunc, kBlendFuncSeparate, kCapability, kScissor, kFrontFace, kUniform1i, kUniformFloats,
  kUniformMatrices,
};

namespace {

// Keeps the exact bits, so 1.0 becomes 0x3F800000 and replays unchanged. Frames are therefore
// compared bit by bit: 0.0 and -0.0 count as different.
uint32_t Word(float value) { return std::bit_cast<uint32_t>(value); }

float Float(uint32_t word) { return std::bit_cast<float>(word); }

uint32_t Word(int value) { return static_cast<uint32_t>(value); }

// With a buffer bound, GL reads this pointer argument as a byte offset into the buffer.
const void* ByteOffset(uint32_t offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); }

// Rounds up to whole words: 0 bytes take 0 words, 4 take 1 and 5 take 2.
size_t WordsFor(size_t bytes) { return (bytes + 3) / 4; }

}  // namespace

void TGLFrameRecord::SetEnabled(bool enabled) {
  // Must come before the flag changes, because Barrier returns early once the record is off and
  // the held commands would stay unrun.
  if (!enabled) Barrier();
  enabled_ = enabled;
  changed_ = true;
}

void TGLFrameRecord::BeginFrame() {
  // A second BeginFrame inside a frame is ignored, so the commands already held are kept.
  if (!enabled_ || inFrame_) return;
  inFrame_ = true;
  holding_ = true;
  words_.clear();
}

void TGLFrameRecord::RunBeforeNext() {
  void (*callback)(void*) = beforeNext_;
  // Cleared before the call, so commands issued by the callback do not start it again, and the
  // callback may set a new one.
  beforeNext_ = nullptr;
  callback(beforeNextData_);
}

bool TGLFrameRecord::EndFrame() {
  // The callback may issue commands that belong to this frame, so it runs before the comparison.
  BeforeCommand();
  if (!inFrame_) return true;
  // A frame that was flushed part-way is no longer holding, so it never counts as a repeat even
  // when its words match.
  const bool repeated = holding_ && !changed_ && words_ == previous_;
  // Four equal frames after a different one give 0, 1, 2 and 3: the first two run, the third and
  // fourth rest.
  repeats_ = repeated ? repeats_ + 1 : 0;
  // Once a frame has run twice, GL's state is what the frame leaves it in, so a third run would
  // draw the same picture again.
  const bool rest = repeats_ >= 2;
  // When nothing is being held, the commands have already reached GL, and running them here would
  // draw twice.
  if (holding_ && !rest) Run();
  inFrame_ = holding_ = changed_ = false;
  // The finished frame becomes the one to compare with; the older list is cleared by the next
  // BeginFrame, which can reuse its storage.
  words_.swap(previous_);
  if (rest) ++restedFrames_;
  return !rest;
}

// Marks the change even between frames, where Flush has nothing to run, so that a resource change
// makes the next frame run although its commands are the same.
void TGLFrameRecord::Barrier() {
  BeforeCommand();
  if (!enabled_) return;
  changed_ = true;
  Flush();
}

void TGLFrameRecord::Flush() {
  BeforeCommand();
  if (!holding_) return;
  Run();
  // From here to the end of the frame, Hold returns false and commands go straight to GL, behind
  // those just run.
  holding_ = false;
}

bool TGLFrameRecord::Hold(TOp op, std::initializer_list<uint32_t> arguments) {
  return HoldData(op, arguments, nullptr, 0);
}

// Appends the command number, the arguments and a copy of the data, so the caller's memory need
// not outlive the call. True means the command is held; false means the caller must issue it to GL
// itself.
bool TGLFrameRecord::HoldData(TOp op, std::initializer_list<uint32_t> arguments, const void* data, size_t bytes) {
  BeforeCommand();
  if (!enabled_) return false;
  if (!inFrame_) {
    // This command reaches GL between frames and may alter state the next frame relies on, so that
    // frame must not be skipped.
    changed_ = true;
    return false;
  }
  words_.push_back(op);
  words_.insert(words_.end(), arguments);
  const size_t at = words_.size();
  // Zero filling makes the spare bytes of the last word equal in equal frames; 5 data bytes leave
  // 3 such bytes.
  words_.resize(at + WordsFor(bytes), 0);
  if (bytes) std::memcpy(words_.data() + at, data, bytes);
  // The words are written even when nothing is held back, so the next frame is compared with the
  // whole of this one and not just its start.
  return holding_;
}

void TGLFrameRecord::ActiveTexture(GLenum unit) {
  if (!Hold(kActiveTexture, {unit})) glActiveTexture(unit);
}

void TGLFrameRecord::BindTexture(GLuint texture) {
  if (!Hold(kBindTexture, {texture})) glBindTexture(GL_TEXTURE_2D, texture);
}

void TGLFrameRecord::UseProgram(GLuint program) {
  if (!Hold(kUseProgram, {program})) glUseProgram(program);
}

void TGLFrameRecord::BindBuffer(GLenum target, GLuint buffer) {
  if (!Hold(kBindBuffer, {target, buffer})) glBindBuffer(target, buffer);
}

void TGLFrameRecord::BufferData(GLenum target, GLsizeiptr size, const void* data) {
  // Null data only reserves storage, so no bytes are copied; the third argument tells Run which
  // case it was. The size is held in 32 bits.
  const size_t bytes = data ? static_cast<size_t>(size) : 0;
  if (HoldData(kBufferData, {target, static_cast<uint32_t>(size), data ? 1u : 0u}, data, bytes)) return;
  glBufferData(target, size, nullptr, GL_DYNAMIC_DRAW);
  glBufferData(target, size, data, GL_DYNAMIC_DRAW);
}

void TGLFrameRecord::SetArrayEnabled(GLuint index, bool enabled) {
  if (Hold(kArrayEnabled, {index, enabled ? 1u : 0u})) return;
  if (enabled)
    glEnableVertexAttribArray(index);
  else
    glDisableVertexAttribArray(index);
}

// The pointer refers to the array buffer bound at the time of the call, so it depends on the
// earlier BindBuffer being replayed before it.
void TGLFrameRecord::VertexAttribPointer(GLuint index, GLint components, GLenum type, GLsizei stride, int offset) {
  if (!Hold(kAttribPointer, {index, Word(components), type, Word(stride), Word(offset)}))
    glVertexAttribPointer(index, components, type, GL_FALSE, stride, ByteOffset(Word(offset)));
}

void TGLFrameRecord::DrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (!Hold(kDrawArrays, {mode, Word(first), Word(count)})) glDrawArrays(mode, first, count);
}

// Indices are 32-bit, and the offset is in bytes: starting at the seventh index means an offset of
// 24.
void TGLFrameRecord::DrawElements(GLenum mode, GLsizei count, int offset) {
  if (!Hold(kDrawElements, {mode, Word(count), Word(offset)}))
    glDrawElements(mode, count, GL_UNSIGNED_INT, ByteOffset(Word(offset)));
}

void TGLFrameRecord::BindFramebuffer(GLuint framebuffer) {
  if (!Hold(kBindFramebuffer, {framebuffer})) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void TGLFrameRecord::BindRenderbuffer(GLuint renderbuffer) {
  if (!Hold(kBindRenderbuffer, {renderbuffer})) glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
}

void TGLFrameRecord::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!Hold(kViewport, {Word(x), Word(y), Word(width), Word(height)})) glViewport(x, y, width, height);
}

void TGLFrameRecord::ClearColor(float r, float g, float b, float a) {
  if (!Hold(kClearColor, {Word(r), Word(g), Word(b), Word(a)})) glClearColor(r, g, b, a);
}

void TGLFrameRecord::Clear(GLbitfield mask) {
  if (!Hold(kClear, {mask})) glClear(mask);
}

void TGLFrameRecord::BlendFunc(GLenum src, GLenum dst) {
  if (!Hold(kBlendFunc, {src, dst})) glBlendFunc(src, dst);
}

void TGLFrameRecord::BlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
  if (!Hold(kBlendFuncSeparate, {src, dst, srcAlpha, dstAlpha})) glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}

void TGLFrameRecord::SetCapability(GLenum capability, bool enabled) {
  if (Hold(kCapability, {capability, enabled ? 1u : 0u})) return;
  if (enabled)
    glEnable(capability);
  else
    glDisable(capability);
}

void TGLFrameRecord::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!Hold(kScissor, {Word(x), Word(y), Word(width), Word(height)})) glScissor(x, y, width, height);
}

void TGLFrameRecord::FrontFace(GLenum mode) {
  if (!Hold(kFrontFace, {mode})) glFrontFace(mode);
}

void TGLFrameRecord::Uniform1i(GLint location, GLint value) {
  if (!Hold(kUniform1i, {Word(location), Word(value)})) glUniform1i(location, value);
}

namespace {

// A size other than 1, 2 or 3 is sent as four floats per vector.
void CallUniformFloats(GLint location, int size, GLsizei count, const float* values) {
  switch (size) {
    case 1: glUniform1fv(location, count, values); break;
    case 2: glUniform2fv(location, count, values); break;
    case 3: glUniform3fv(location, count, values); break;
    default: glUniform4fv(location, count, values); break;
  }
}

void CallUniformMatrices(GLint location, int side, GLsizei count, const float* values) {
  if (side == 3)
    glUniformMatrix3fv(location, count, GL_FALSE, values);
  else
    glUniformMatrix4fv(location, count, GL_FALSE, values);
}

}  // namespace

void TGLFrameRecord::UniformFloats(GLint location, int size, GLsizei count, const float* values) {
  // Two vectors of three floats make 24 bytes, which is 6 words in the record.
  const size_t bytes = sizeof(float) * static_cast<size_t>(size) * static_cast<size_t>(count);
  if (!HoldData(kUniformFloats, {Word(location), Word(size), Word(count)}, values, bytes))
    CallUniformFloats(location, size, count, values);
}

void TGLFrameRecord::UniformMatrices(GLint location, int side, GLsizei count, const float* values) {
  // Two 4 x 4 matrices make 128 bytes, or 32 words.
  const size_t bytes = sizeof(float) * static_cast<size_t>(side * side) * static_cast<size_t>(count);
  if (!HoldData(kUniformMatrices, {Word(location), Word(side), Word(count)}, values, bytes))
    CallUniformMatrices(location, side, count, values);
}

// Replays the list from the start and leaves it untouched, since EndFrame still has to keep it for
// comparison. Each known command moves the position on by one word for its number, plus its
// arguments and data; a wrong step would read data as commands.
void TGLFrameRecord::Run() const {
  const uint32_t* w = words_.data();
  size_t at = 0;
  while (at < words_.size()) {
    const uint32_t* a = w + at + 1;
    switch (static_cast<TOp>(w[at])) {
      case kActiveTexture: glActiveTexture(a[0]); at += 2; break;
      case kBindTexture: glBindTexture(GL_TEXTURE_2D, a[0]); at += 2; break;
      case kUseProgram: glUseProgram(a[0]); at += 2; break;
      case kBindBuffer: glBindBuffer(a[0], a[1]); at += 3; break;
      case kBufferData: {
        const auto size = static_cast<GLsizeiptr>(a[1]);
        // The data starts right after the three arguments and is read in place from the list.
        const void* data = a[2] ? a + 3 : nullptr;
        glBufferData(a[0], size, nullptr, GL_DYNAMIC_DRAW);
        glBufferData(a[0], size, data, GL_DYNAMIC_DRAW);
        // Must match what HoldData wrote: 10 bytes of data give 4 + 3 = 7 words, and null data
        // gives 4.
        at += 4 + (data ? WordsFor(a[1]) : 0);
        break;
      }
      case kArrayEnabled:
        if (a[1])
          glEnableVertexAttribArray(a[0]);
        else
          glDisableVertexAttribArray(a[0]);
        at += 3;
        break;
      case kAttribPointer:
        glVertexAttribPointer(a[0], static_cast<GLint>(a[1]), a[2], GL_FALSE, static_cast<GLsizei>(a[3]),
                              ByteOffset(a[4]));
        at += 6;
        break;
      case kDrawArrays: glDrawArrays(a[0], static_cast<GLint>(a[1]), static_cast<GLsizei>(a[2])); at += 4; break;
      case kDrawElements:
        glDrawElements(a[0], static_cast<GLsizei>(a[1]), GL_UNSIGNED_INT, ByteOffset(a[2]));
        at += 4;
        break;
      case kBindFramebuffer: glBindFramebuffer(GL_FRAMEBUFFER, a[0]); at += 2; break;
      case kBindRenderbuffer: glBindRenderbuffer(GL_RENDERBUFFER, a[0]); at += 2; break;
      case kViewport:
        glViewport(static_cast<GLint>(a[0]), static_cast<GLint>(a[1]), static_cast<GLsizei>(a[2]),
                   static_cast<GLsizei>(a[3]));
        at += 5;
        break;
      case kClearColor: glClearColor(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3])); at += 5; break;
      case kClear: glClear(a[0]); at += 2; break;
      case kBlendFunc: glBlendFunc(a[0], a[1]); at += 3; break;
      case kBlendFuncSeparate: glBlendFuncSeparate(a[0], a[1], a[2], a[3]); at += 5; break;
      case kCapability:
        if (a[1])
          glEnable(a[0]);
        else
          glDisable(a[0]);
        at += 3;
        break;
      case kScissor:
        glScissor(static_cast<GLint>(a[0]), static_cast<GLint>(a[1]), static_cast<GLsizei>(a[2]),
                  static_cast<GLsizei>(a[3]));
        at += 5;
        break;
      case kFrontFace: glFrontFace(a[0]); at += 2; break;
      case kUniform1i: glUniform1i(static_cast<GLint>(a[0]), static_cast<GLint>(a[1])); at += 3; break;
      case kUniformFloats: {
        const int size = static_cast<int>(a[1]);
        const auto count = static_cast<GLsizei>(a[2]);
        CallUniformFloats(static_cast<GLint>(a[0]), size, count, reinterpret_cast<const float*>(a + 3));
        // One word per float: two vectors of three give 4 + 6 = 10 words.
        at += 4 + static_cast<size_t>(size) * static_cast<size_t>(count);
        break;
      }
      case kUniformMatrices: {
        const int side = static_cast<int>(a[1]);
        const auto count = static_cast<GLsizei>(a[2]);
        CallUniformMatrices(static_cast<GLint>(a[0]), side, count, reinterpret_cast<const float*>(a + 3));
        at += 4 + static_cast<size_t>(side * side) * static_cast<size_t>(count);
        break;
      }
      // The length of an unknown command cannot be told, so the replay stops here.
      default: return;
    }
  }
}
