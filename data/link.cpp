// Link equality and the XML form of links.
#include "data/link.h"

#include "data/xmlnames.h"
#include "data/projectfilewriter.h"

namespace {

constexpr TObjectKey kEmptyKey;

void WriteLinkAttributes(TProjectFileWriter& writer, const TLink& link) {
  writer.WriteBool(xnParentLink, link.IsParentLink());
  writer.WriteInt(xnId, link.GetKey().objectId);
  writer.WriteInt(xnTableId, link.GetKey().tableId);
  writer.WriteBool(xnLinkAny, link.IsAny());
  writer.CloseStartTag(false);
}

}  // namespace

bool TLink::operator==(const TLink& other) const {
  if (IsAny() || other.IsAny()) return IsAny() && other.IsAny();
  if (key_ == kEmptyKey && other.key_ == kEmptyKey) return true;
  return key_ == other.key_ && fieldId_ == other.fieldId_ &&
         IsParentLink() == other.IsParentLink();
}

void TLink::Write(TProjectFileWriter& writer, int fieldId) const {
  writer.BeginElement(fieldId);
  WriteLinkAttributes(writer, *this);
}

void WriteLinkList(TProjectFileWriter& writer, int fieldId, const std::vector<TLink>& links) {
  writer.BeginElementWithChildren(fieldId);
  for (const TLink& link : links) {
    writer.BeginElement(xnLink);
    WriteLinkAttributes(writer, link);
  }
  writer.EndElement();
}
