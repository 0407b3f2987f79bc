// FFmpeg's decoders run worker threads of their own and count shared buffers with atomics built
// without ThreadSanitizer, which therefore cannot see them; what happens inside the libraries is
// left out, as for OpenAL Soft, which plays the movies' sound.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libavcodec.so.59\nrace:libavcodec.so.59\nrace:libavutil.so.57\n"
         "called_from_lib:libopenal.so.1\nrace:libopenal.so.1\n";
}
