// Typed scalar reads by field id, beside a plain struct member and a hash-map lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>

#include "data/fieldvalue.h"
#include "data/typegroup.h"

namespace {

struct Plain {
  int32_t count;
  float scale;
  bool visible;
};

constexpr int32_t kIntField = 303, kFloatField = 305, kBoolField = 306;

// A table's group and one object's inline block laid out by it.
class Fixture {
public:
  Fixture() {
    group_->BeginFields(200, 200);
    const int32_t types[] = {ftString, ftBool, ftPoint, ftInt, ftLinkList, ftFloat, ftBool, ftSprite};
    int32_t id = 300;
    for (int32_t type : types) group_->AddField(TDataField(id++, type, -1, -1));
    for (const auto& field : group_->GetFields()) InitFieldValue(field->GetType(), block_ + field->GetOffset());
  }
  ~Fixture() {
    for (const auto& field : group_->GetFields())
      DestroyFieldValue(field->GetType(), block_ + field->GetOffset(), TObjectKey(), nullptr);
  }

  // What a typed read by field id does: the slot by id, the type check, the address.
  void* Value(int32_t fieldId, int32_t type) {
    const int32_t offset = group_->InlineOffset(fieldId, type);
    return offset >= 0 ? block_ + offset : nullptr;
  }

private:
  std::unique_ptr<TTypeGroup> group_ = std::make_unique<TTypeGroup>(41, 3, -1, -1);
  alignas(8) unsigned char block_[256];
};

// One read per iteration, landing in a register, so that every form really loads its value.
template <class T, T Plain::*Member> void BM_PlainMember(benchmark::State& state) {
  Plain plain{7, 0.5f, true};
  Plain* object = &plain;
  benchmark::DoNotOptimize(object);
  for (auto _ : state) {
    T value = object->*Member;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_PlainMember<int32_t, &Plain::count>)->Name("PlainMember/int");
BENCHMARK(BM_PlainMember<float, &Plain::scale>)->Name("PlainMember/float");
BENCHMARK(BM_PlainMember<bool, &Plain::visible>)->Name("PlainMember/bool");

template <int32_t Type, int32_t FieldId> void BM_FieldById(benchmark::State& state) {
  int32_t fieldId = FieldId;
  Fixture fixture;
  Fixture* object = &fixture;
  benchmark::DoNotOptimize(object);
  benchmark::DoNotOptimize(fieldId);
  for (auto _ : state) {
    TFieldValue<Type> value = ValueAs<Type>(object->Value(fieldId, Type));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_FieldById<ftInt, kIntField>)->Name("FieldById/int");
BENCHMARK(BM_FieldById<ftFloat, kFloatField>)->Name("FieldById/float");
BENCHMARK(BM_FieldById<ftBool, kBoolField>)->Name("FieldById/bool");

// For scale: the same kind of lookup in a standard hash map.
void BM_UnorderedMap(benchmark::State& state) {
  std::unordered_map<int, int> map;
  for (int key = 100; key < 917; key += 7) map[key] = key * 2;
  auto* object = &map;
  benchmark::DoNotOptimize(object);
  int key = 303;
  benchmark::DoNotOptimize(key);
  for (auto _ : state) {
    int value = object->find(key)->second;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_UnorderedMap)->Name("UnorderedMap/int");

}  // namespace
