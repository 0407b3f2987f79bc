// The clipboard database's trees and stack, and the game's copy and paste through the system clipboard.
#include "data/game/clipboard_database.h"

#include <memory>
#include <unordered_set>

#include "base/clipboard.h"
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_decls.h"
#include "data/game/game_xmlnames.h"
#include "data/projectio.h"

namespace {

constexpr int32_t kCurrentDataVersion = 200;
constexpr int32_t kClipboardRoot = 37;     // "Clipboard"
constexpr int32_t kClipboardObjects = 38;  // "ClipboardObjects": the copied roots

int64_t KeyId(const TObjectKey& key) {
  return (static_cast<int64_t>(key.tableId) << 32) | static_cast<uint32_t>(key.objectId);
}

// Visits root and what it owns, depth first, each owner before what it owns in field order;
// visit answers whether to go into what the object owns. An object is visited once, so a loop
// of parent links in read text ends.
template <class Visit> void WalkTree(TQuenvalineObject* root, Visit visit) {
  std::vector<TQelObjRef> pending{TQelObjRef(root)};
  std::unordered_set<int64_t> seen;
  while (!pending.empty()) {
    const TQelObjRef object = pending.back();
    pending.pop_back();
    if (!seen.insert(KeyId(object.GetKey())).second || !visit(object.Get())) continue;
    TQelObjList owned;
    object.Get()->GetReferencedObjects(owned);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
      if (*it) pending.emplace_back(*it);
  }
}

}  // namespace

TQuenvalineClipboard::TQuenvalineClipboard()
    : TQuenvaline(std::make_unique<TTypeGroup>(kClipboardRoot, -1, -1, -1), kCurrentDataVersion) {
  if (!RegisterGameXMLNames())
    LogMessage(0, L"TQuenvalineClipboard: the game's XML names could not be registered");
  if (RegisterGameTables(*this)) {
    DefineTableFields(*GetGameTypeGroup(), kClipboardRootDef, kCurrentDataVersion, kCurrentDataVersion);
    DefineGameTables(*this, kCurrentDataVersion, kCurrentDataVersion);
  }
  Reset();
}

// The stored trees hold references to objects of this database: they go before it does.
TQuenvalineClipboard::~TQuenvalineClipboard() { entries_.clear(); }

bool TQuenvalineClipboard::ReadText(const TString& text) {
  if (text.empty()) return false;
  TProjectFileService* service = gProjectFileService.Get();
  if (!service) return false;
  MarkBackLinks();
  if (!service->ReadClipboardBuffer(*this, text)) return false;
  SetupParents();
  SortBackLinks();
  return true;
}

void TQuenvalineClipboard::CopyTree(TQuenvalineObject* source) {
  // An object already here was copied with what it owns.
  WalkTree(source, [this](TQuenvalineObject* object) { return !ImportObject(TQelObjRef(object), false).IsNull(); });
}

void TQuenvalineClipboard::Fill(const TQelObjList& objects) {
  for (TQuenvalineObject* object : objects)
    if (object) CopyTree(object);
  GetGameObject()->SetLinkList(kClipboardObjects, objects, true);
}

void TQuenvalineClipboard::DuplicateTree(TQuenvaline& target, TQuenvalineObject* root, const TObjectKey& parentKey,
                                         int32_t fieldId, TQelObjList& out) {
  WalkTree(root, [&](TQuenvalineObject* object) {
    // What the root owns keeps its parent key, which the remapping points at the duplicates.
    if (object != root)
      target.DuplicateObjectRaw(object, TObjectKey(), -1);
    else if (TQuenvalineObject* duplicate = target.DuplicateObjectRaw(object, parentKey, fieldId))
      out.PushBack(duplicate);
    return true;
  });
}

bool TQuenvalineClipboard::PasteInto(TQuenvaline& target, const TQelObjRef& parent, int32_t fieldId,
                                     TQelObjList& out) {
  if (parent.IsNull()) return false;
  TQelObjList roots;
  GetGameObject()->GetLinkList(kClipboardObjects, kStoredOrder, roots);
  const TDataField* field = target.GetTypeGroupForTable(parent.GetKey().tableId)->FindField(fieldId);
  if (!field) return false;
  for (const TQuenvalineObject* root : roots)
    if (root->GetKey().tableId != field->GetLinkTable()) return false;
  out.Clear();
  target.MarkTableSizes();
  for (TQuenvalineObject* root : roots) DuplicateTree(target, root, parent.GetKey(), fieldId, out);
  target.RemapDuplicatedLinks(false);
  return true;
}

void TQuenvalineClipboard::CollectTree(TQuenvalineObject* source, TClipboardEntry& entry) {
  TLinkDatabase* links = source->GetDatabase();
  WalkTree(source, [&](TQuenvalineObject* object) {
    if (FindObject(object->GetKey())) return false;
    entry.objects.PushBack(ImportObject(TQelObjRef(object), false), false);
    if (links) links->GetBackLinks(object->GetKey(), entry.links);
    return true;
  });
}

void TQuenvalineClipboard::PushTree(const TQelObjRef& object) {
  TClipboardEntry& entry = entries_.emplace_back();
  if (object.IsNull()) return;
  CollectTree(object.Get(), entry);
  std::unordered_set<int64_t> inside;
  for (const TQuenvalineObject* copy : entry.objects) inside.insert(KeyId(copy->GetKey()));
  std::erase_if(entry.links, [&](const TBackLink& link) { return inside.count(KeyId(link.source)) > 0; });
}

TQelObjRef TQuenvalineClipboard::RestoreTop(const TObjectKey& rootKey, TQuenvaline& target) {
  if (entries_.empty()) return TQelObjRef();
  TClipboardEntry& top = entries_.back();
  for (TQuenvalineObject* copy : top.objects) {
    target.ImportObject(TQelObjRef(copy), copy->GetKey() == rootKey);
    RemoveFromTable(TQelObjRef(copy));
  }
  for (const TBackLink& link : top.links) {
    TQuenvalineObject* referrer = target.FindObject(link.source);
    if (referrer && target.FindObject(link.target)) referrer->SetLink(link.fieldId, link.target, false);
  }
  entries_.pop_back();
  TQelObjRef root;
  target.GetObject(rootKey, root, true);
  return root;
}

void TQuenvalineClipboard::DropTop() {
  if (!entries_.empty()) entries_.pop_back();
}

void TQuenvalineClipboard::GetTopObjects(TQelObjList& out) const {
  if (!entries_.empty()) out = entries_.back().objects;
}

bool TQuenvalineGame::CopyObjectsToClipboard(const TQelObjList& objects) {
  TQuenvalineClipboard clipboard;
  clipboard.Fill(objects);
  const TString text = clipboard.SaveToString();
  if (text.empty()) return false;
  TSystemClipboard::Open();
  TSystemClipboard::Clear();
  const bool stored = TSystemClipboard::SetText(text);
  TSystemClipboard::Close();
  if (!stored && gLogLevel >= 0) LogMessage(0, L"The objects could not be put on the system clipboard");
  return stored;
}

bool TQuenvalineGame::PasteObjectsFromClipboard(TQuenvaline& target, const TQelObjRef& parent, int32_t parentField,
                                                TQelObjList& result) {
  TString text;
  TSystemClipboard::Open();
  const bool read = TSystemClipboard::IsSupported() && TSystemClipboard::GetText(text);
  TSystemClipboard::Close();
  TQuenvalineClipboard clipboard;
  return read && clipboard.ReadText(text) && clipboard.PasteInto(target, parent, parentField, result);
}
