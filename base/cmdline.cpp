// Sorting the process arguments by a table of option descriptions.
#include "base/cmdline.h"

void TCmdLineParser::SetCmdLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) args_.Add(FromUTF8(argv[i]));
}

void TCmdLineParser::SetDesc(const TCmdLineEntryDesc* table) {
  if (!table) return;
  for (const TCmdLineEntryDesc* d = table; d->kind != TCmdLineEntryDesc::kEnd; ++d) {
    if (d->kind == TCmdLineEntryDesc::kSwitch || d->kind == TCmdLineEntryDesc::kOption ||
        d->kind == TCmdLineEntryDesc::kParam)
      descs_.push_back(*d);
  }
}

int TCmdLineParser::Parse() {
  for (size_t i = 0; i < args_.size(); ++i) {
    const TString& arg = args_[i];
    if (arg.Len() >= 3 && arg.StartsWith(L"--")) {
      unknown_.Add(arg);
      continue;
    }
    if (arg.Len() < 2 || arg[0] != L'-') {
      params_.Add(arg);
      continue;
    }
    TString name = arg.Mid(1);
    bool known = false;
    for (size_t d = 0; d < descs_.size() && !known; ++d) {
      const TCmdLineEntryDesc& desc = descs_[d];
      if (desc.kind == TCmdLineEntryDesc::kParam || FromUTF8(desc.shortName).Cmp(name) != 0) continue;
      known = true;
      if (desc.kind == TCmdLineEntryDesc::kSwitch) {
        found_.push_back({name, TString(), d});
      } else if (i + 1 < args_.size()) {
        found_.push_back({name, args_[i + 1], d});
        ++i;  // the value is taken whatever it looks like
      } else {
        valueless_.Add(arg);
      }
    }
    if (!known) unknown_.Add(arg);
  }
  return 0;
}

const TCmdLineParser::FoundOption* TCmdLineParser::Find(const TString& name) const {
  for (const FoundOption& f : found_) {
    if (f.name == name) return &f;
    TString longName = FromUTF8(descs_[f.desc].longName);
    if (!longName.IsEmpty() && longName == name) return &f;
  }
  return nullptr;
}

bool TCmdLineParser::Found(const TString& name) const { return Find(name) != nullptr; }

bool TCmdLineParser::Found(const TString& name, TString* value) const {
  const FoundOption* f = Find(name);
  if (f) *value = f->value;
  return f != nullptr;
}

bool TCmdLineParser::Found(const TString& name, long* value) const {
  const FoundOption* f = Find(name);
  if (f) f->value.ToLong(value, 10);
  return f != nullptr;
}

bool TCmdLineParser::Found(const TString& name, double* value) const {
  const FoundOption* f = Find(name);
  if (f) f->value.ToDouble(value);
  return f != nullptr;
}
