// Link equality and the XML form of links.
#include "data/link.h"

#include "data/xmlnames.h"
#include "data/projectfilewriter.h"

namespace {

constexpr TObjectKey kEmptyKey;

// The link's own field id is not written; the element name comes from the caller, which must have
// started the element.
void WriteLinkAttributes(TProjectFileWriter& writer, const TLink& link) {
  writer.BoolAttribute(xnParentLink, link.IsParentLink());
  writer.IntAttribute(xnId, link.GetKey().objectId);
  writer.IntAttribute(xnTableId, link.GetKey().tableId);
  writer.BoolAttribute(xnLinkAny, link.IsAny());
  writer.CloseStartTag(false);
}

}  // namespace

bool TLink::operator==(const TLink& other) const {
  if (IsAny() || other.IsAny()) return IsAny() && other.IsAny();
  // Tested before field and flag, so two links with key (-1, -1) are equal even when one has field
  // 5 and the other -1.
  if (key_ == kEmptyKey && other.key_ == kEmptyKey) return true;
  return key_ == other.key_ && fieldId_ == other.fieldId_ &&
         IsParentLink() == other.IsParentLink();
}

void TLink::Write(TProjectFileWriter& writer, int fieldId) const {
  writer.StartElement(fieldId);
  WriteLinkAttributes(writer, *this);
}

void WriteLinkList(TProjectFileWriter& writer, int fieldId, const std::vector<TLink>& links) {
  writer.OpenElement(fieldId);
  for (const TLink& link : links) {
    writer.StartElement(xnLink);
    WriteLinkAttributes(writer, link);
  }
  // Closes the list; the links inside need no such call.
  writer.EndElement();
}
