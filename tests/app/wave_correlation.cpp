// How well a reference sound is found in a window of a capture, both raw 32-bit float mono at
// one rate (sox converts them):
//   wave_correlation <capture.f32> <reference.f32> <rate> <from s> <to s> [piece s]
// prints the best normalised cross-correlation of the whole reference with the time in s where
// it starts, then the median and the lowest of the best correlations of its pieces (100 ms
// unless given), each looked for within 0.5 s of where the whole fits; the lowest leaves out
// pieces 20 dB below the whole, pauses that any quiet capture fits badly. A late refill of the
// sound card's buffers leaves a gap that shifts the rest of the sound: it costs the whole fit,
// but only the pieces it falls in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<float> ReadFloats(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<float> samples(bytes.size() / sizeof(float));
  for (size_t i = 0; i < samples.size(); ++i) std::memcpy(&samples[i], &bytes[i * sizeof(float)], sizeof(float));
  return samples;
}

double Energy(const std::vector<float>& samples, long first, long n) {
  double energy = 0;
  for (long i = 0; i < n; ++i) energy += static_cast<double>(samples[first + i]) * samples[first + i];
  return energy;
}

struct TFit {
  double r = 0;
  long lag = 0;
};

/// The best start in [from, to] of reference[first, first + n) in the capture.
TFit BestFit(const std::vector<float>& capture, const std::vector<float>& reference, long first, long n, long from,
             long to) {
  TFit best{0, from};
  from = std::max(0L, from);
  to = std::min(static_cast<long>(capture.size()) - n, to);
  const double referenceEnergy = Energy(reference, first, n);
  if (n <= 0 || to < from || referenceEnergy <= 0) return best;
  // The capture's energy under the reference, slid along.
  double windowEnergy = 0;
  for (long i = 0; i < n; ++i) windowEnergy += static_cast<double>(capture[from + i]) * capture[from + i];
  for (long lag = from; lag <= to; ++lag) {
    if (lag > from) {
      const double out = capture[lag - 1], in = capture[lag + n - 1];
      windowEnergy += in * in - out * out;
    }
    if (windowEnergy <= 1e-12) continue;
    double dot = 0;
    for (long i = 0; i < n; ++i) dot += static_cast<double>(capture[lag + i]) * reference[first + i];
    const double r = dot / std::sqrt(windowEnergy * referenceEnergy);
    if (r > best.r) best = {r, lag};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: %s capture.f32 reference.f32 rate from to [piece]\n", argv[0]);
    return 2;
  }
  const std::vector<float> capture = ReadFloats(argv[1]), reference = ReadFloats(argv[2]);
  const double rate = std::atof(argv[3]);
  const long n = static_cast<long>(reference.size());
  const TFit whole = BestFit(capture, reference, 0, n, static_cast<long>(std::atof(argv[4]) * rate),
                             static_cast<long>(std::atof(argv[5]) * rate));
  const long piece = static_cast<long>(rate * (argc == 7 ? std::atof(argv[6]) : 0.1)),
             slack = static_cast<long>(rate * 0.5);
  const double quiet = n > 0 ? 0.01 * Energy(reference, 0, n) / static_cast<double>(n) * static_cast<double>(piece) : 0;
  std::vector<double> pieces;
  double lowest = 1;
  for (long first = 0; piece > 0 && first + piece <= n; first += piece) {
    const long expected = whole.lag + first;
    const double r = BestFit(capture, reference, first, piece, expected - slack, expected + slack).r;
    pieces.push_back(r);
    if (Energy(reference, first, piece) >= quiet) lowest = std::min(lowest, r);
  }
  std::sort(pieces.begin(), pieces.end());
  const double median = pieces.empty() ? 0 : pieces[pieces.size() / 2];
  if (pieces.empty()) lowest = 0;
  std::printf("%.4f %.3f %.4f %.4f\n", whole.r, static_cast<double>(whole.lag) / rate, median, lowest);
  return 0;
}
