// Filling a table's type group from its declaration for a pair of data versions.
#include "data/tabledef.h"

#include "data/datafield.h"

void DefineTableFields(TTypeGroup& group, const TTableDef& def, int32_t loadedVersion,
                       int32_t currentVersion) {
  group.BeginFields(loadedVersion, currentVersion);
  for (const TFieldDecl& f : def.fields)
    group.AddField(TDataField(f.id, f.type, f.kind, f.from1, f.to1, f.from2, f.to2, f.linkTable));
  group.SetCreateCallback(def.create);
  group.SetSecondCallback(def.second);
  group.SetNameCallback(def.name);
}
