// Resolving 1,000 widget paths against a 2,000-rule style sheet, beside a hand-written lookup of
// the same rules in a hash map by key; parsing that sheet; and the time of the adversarial
// sheets of tests/gui/css_termination_test.cpp as they grow, whose work that test bounds.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"

namespace {

// Times the style sheet's parser and its resolving of widget paths. One generated sheet and its
// list of paths are shared by the resolve bench and by THandLookup, a simple lookup over the same
// parsed rules that serves as the yardstick. A second group feeds repetitive texts of growing size
// through parsing and resolving and fits the times to a straight line. It is registered by a
// static initialiser, not by the BENCHMARK macro.
constexpr int kClasses = 396;

// Five rules for each widget class and twenty universal ones: 2,000 rules.
std::string SheetText() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "*:hover { opacity: 0." + std::to_string(i) + "; }\n";
  // Five rules for each of 396 classes make 1,980, and the 20 universal ones above bring the sheet
  // to 2,000.
  for (int i = 0; i < kClasses; ++i) {
    const std::string c = "widget" + std::to_string(i);
    text += c + " { color: #ffffff; padding: 4px; background: #202428 url(" + c + ".png); }\n";
    text += c + ":hover { background-color: #303438; }\n";
    text += "dialog " + c + " { margin-left: 2px; font-size: 12px; }\n";
    text += c + " glyph { width: 12px; height: 12px; background-image: url(glyph.png); }\n";
    text += "basecontainer scrollpane " + c + ":down { color: #808080; border: #101010; }\n";
  }
  return text;
}

std::vector<CssPath> Paths() {
  std::vector<CssPath> paths;
  const char* states[] = {"", ":hover", ":down", ":disabled"};
  for (int i = 0; i < 1000; ++i) {
    // 7 and 396 share no factor, so the first 396 paths name 396 different classes. For i = 100
    // the class is 700 % 396 = 304 with no state, and as 100 divides by 5 the path ends in a glyph
    // step.
    std::string text = "basecontainer dialog scrollpane widget" + std::to_string(i * 7 % kClasses) + states[i % 4];
    if (i % 5 == 0) text += " glyph";
    paths.push_back(CssParseSelectorText(text));
  }
  return paths;
}

struct TFixture {
  CssStyleSheet sheet;
  std::vector<CssPath> paths = Paths();
  // The paths are ready before this body runs, being initialised with the members.
  TFixture() { sheet.Parse(SheetText()); }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_CssResolve(benchmark::State& state) {
  TFixture& fixture = Fixture();
  for (auto _ : state)
    for (const CssPath& path : fixture.paths) benchmark::DoNotOptimize(fixture.sheet.Resolve(path).size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.paths.size()));
}
BENCHMARK(BM_CssResolve);

// The same cascade written by hand: rules by key in a hash map, a linear search for each id.
class THandLookup {
public:
  // Files each rule under the key of its selectors. The lists hold pointers into the sheet, which
  // therefore has to outlive the lookup and must not be parsed anew meanwhile.
  explicit THandLookup(const CssStyleSheet& sheet) {
    for (const CssRule& rule : sheet.GetRules()) {
      std::vector<const CssRule*>* last = nullptr;
      for (const CssSelector& selector : rule.selectors) {
        std::vector<const CssRule*>& list = byKey_[std::string(CssKeyOf(selector))];
        // Enters a rule once per key even if several of its selectors share it. For keys a, b, a
        // the third is skipped because the rule is still the last in a's list. The pointer last
        // stays valid as the map grows, since unordered_map does not move its elements.
        if (&list != last && (list.empty() || list.back() != &rule)) list.push_back(&rule);
        last = &list;
      }
    }
  }

  // The returned list is the member result_, so the next call overwrites it; a caller that needs
  // it longer has to copy it.
  const CssPropertyList& Resolve(const CssPath& path) {
    result_.clear();
    // Universal rules are merged first so that rules for the path's own key can override them.
    // This fits a sheet that, like SheetText's, puts its universal rules at the top.
    Visit("*", path);
    Visit(std::string(CssKeyOf(path)), path);
    return result_;
  }

private:
  void Visit(const std::string& key, const CssPath& path) {
    const auto entry = byKey_.find(key);
    // A key without rules adds nothing; find is used because operator[] would insert an empty
    // list.
    if (entry == byKey_.end()) return;
    for (const CssRule* rule : entry->second)
      for (const CssSelector& selector : rule->selectors)
        if (CssSelectorApplies(selector, path)) {
          // One fitting selector is enough, and the break keeps the rule from being merged twice.
          // Rules come in sheet order, so a later one wins.
          Merge(*rule);
          break;
        }
  }

  void Merge(const CssRule& rule) {
    for (const CssProperty& property : rule.properties) {
      CssProperty* same = nullptr;
      // Properties with an unknown id are not matched with each other, so they are appended each
      // time. A known one keeps its place and takes the newer values: color #ffffff followed by
      // #808080 leaves one entry, #808080.
      if (property.id != cpUnknown)
        for (CssProperty& held : result_)
          if (held.id == property.id) same = &held;
      if (same)
        same->values = property.values;
      else
        result_.push_back(property);
    }
  }

  std::unordered_map<std::string, std::vector<const CssRule*>> byKey_;
  CssPropertyList result_;
};

void BM_CssHandLookup(benchmark::State& state) {
  TFixture& fixture = Fixture();
  // The index is built outside the loop, just as the sheet is parsed beforehand for BM_CssResolve.
  THandLookup lookup(fixture.sheet);
  for (auto _ : state)
    for (const CssPath& path : fixture.paths) benchmark::DoNotOptimize(lookup.Resolve(path).size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.paths.size()));
}
BENCHMARK(BM_CssHandLookup);

void BM_CssParse(benchmark::State& state) {
  const std::string text = SheetText();
  for (auto _ : state) {
    // A new sheet per iteration, so that no rules from the last parse are carried over.
    CssStyleSheet sheet;
    sheet.Parse(text);
    benchmark::DoNotOptimize(sheet.GetRules().size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CssParse)->Unit(benchmark::kMillisecond);

// Appends whole pieces until the size is reached, so the text may run over: "a{}" for 4,096 bytes
// gives 1,366 pieces, or 4,098 bytes. The piece must not be empty, or the loop would never end.
std::string Repeated(const std::string& piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

// Sheets of nothing, of many rules, steps and properties, parsed and resolved as the test does:
// each size four times the last, the time of each and its fit to linear growth, whose RMS
// grows large when the time grows faster than the text.
void ParseAndResolveAdversarial(benchmark::State& state, const std::function<std::string(size_t)>& make) {
  const std::string text = make(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    CssStyleSheet sheet;
    sheet.Parse(text);
    for (const char* path : {"basecontainer button", "a b glyph", "a"}) {
      CssPath steps = CssParseSelectorText(path);
      CssPropertyList list = sheet.Resolve(steps);
      sheet.ResolveClass(list, steps, "a");
      benchmark::DoNotOptimize(sheet.DescribeRules(steps).size());
    }
    benchmark::DoNotOptimize(sheet.PropertiesOfSelectors("a", "button:hover").size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  // The fit uses the real length of the text, which can exceed the requested size by an opening
  // such as "a{" and by part of a piece.
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}

// The lambda runs during static initialisation, so the cases are registered before main starts the
// benchmarks. The bool exists only to make that happen.
const bool kAdversarialRegistered = [] {
  const std::pair<const char*, std::function<std::string(size_t)>> cases[] = {
      {"open_braces", [](size_t n) { return Repeated("{", n); }},
      {"comments", [](size_t n) { return Repeated("/*", n); }},
      {"colons_in_a_rule", [](size_t n) { return "a{" + Repeated(":", n); }},
      {"selectors", [](size_t n) { return Repeated("a,", n); }},
      {"steps", [](size_t n) { return Repeated("a ", n); }},
      {"rules", [](size_t n) { return Repeated("a{}", n); }},
      {"glyph_rules", [](size_t n) { return Repeated("glyph{}", n); }},
      {"shorthands", [](size_t n) { return "a{" + Repeated("padding:1;", n); }},
      {"pictures", [](size_t n) { return "a{background:" + Repeated("url(x) ", n); }},
      {"gradients", [](size_t n) { return "a{color:" + Repeated("linear-gradient(", n); }},
  };
  // Each case runs at five sizes: 4,096, 16,384, 65,536, 262,144 and 1,048,576 bytes. The maker is
  // copied into the registered benchmark, so the local table may go out of scope.
  for (const auto& [name, make] : cases)
    benchmark::RegisterBenchmark((std::string("BM_CssAdversarial/") + name).c_str(), ParseAndResolveAdversarial, make)
        ->RangeMultiplier(4)
        ->Range(1 << 12, 1 << 20)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
  return true;
}();

}  // namespace
