// The clipboard database: objects copied with what they own, as text or as a stack of trees.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "data/qelobjlist.h"
#include "data/quenvaline.h"

/// Registers the same tables as the game database, laid out once for version 200, so that
/// objects keep their keys, names and values in it. Its root object lists the copied roots.
class TQuenvalineClipboard : public TQuenvaline {
public:
  TQuenvalineClipboard();
  ~TQuenvalineClipboard() override;

  /// The tables keep their one layout whatever version the data read into them has.
  void PrepareVersion(int32_t) override {}

  /// Reads project-file text into this (fresh) database; false for an empty text or one that
  /// does not read (the reader logs why).
  bool ReadText(const TString& text);
  /// Copies each object with everything it owns and records the objects as the roots.
  void Fill(const TQelObjList& objects);
  /// Duplicates every root with what it owns into target, each root under parent in fieldId,
  /// with the links among the duplicates pointing to each other; out gets the new roots.
  /// False, with nothing changed, when the parent's table has no such field or a root is not of
  /// the table the field links to.
  bool PasteInto(TQuenvaline& target, const TQelObjRef& parent, int32_t fieldId, TQelObjList& out);

  /// Keeps a copy of the object's tree and of the links into it from outside.
  void PushTree(const TQelObjRef& object);
  /// Puts the top tree back into target with the outside links, re-attaches the object with
  /// rootKey to its parent and pops the tree; the target's object with rootKey, null when
  /// absent or when the stack is empty.
  TQelObjRef RestoreTop(const TObjectKey& rootKey, TQuenvaline& target);
  void DropTop();
  /// Replaces out with the top tree's objects; out stays as it was when the stack is empty.
  void GetTopObjects(TQelObjList& out) const;

private:
  struct TClipboardEntry {
    TQelObjList objects;           // owners before what they own
    std::vector<TBackLink> links;  // from outside the tree into it
  };

  void CopyTree(TQuenvalineObject* source);
  void CollectTree(TQuenvalineObject* source, TClipboardEntry& entry);
  void DuplicateTree(TQuenvaline& target, TQuenvalineObject* root, const TObjectKey& parentKey, int32_t fieldId,
                     TQelObjList& out);

  std::deque<TClipboardEntry> entries_;
};
