// The skin's XML file: its entries for the skin number and parts, named colours and faces.
#include "gui/skin_xml.h"

#include <rapidxml/rapidxml.hpp>

#include <string_view>

#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "base/xmldocument.h"
#include "data/decimal.h"
#include "graphics/atlas.h"
#include "gui/skin.h"
#include "gui/skin_face.h"

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// The view points into the parsed document and holds only while that document lives. The length
// comes from rapidxml, so no terminating zero is relied on.
std::string_view NameOf(const Node* node) { return {node->name(), node->name_size()}; }
std::string_view NameOf(const Attribute* attribute) { return {attribute->name(), attribute->name_size()}; }
std::string ValueOf(const Attribute* attribute) { return {attribute->value(), attribute->value_size()}; }

const Attribute* FindAttribute(const Node* node, const char* name) { return node ? node->first_attribute(name) : nullptr; }

// The attribute that names a face's kind: the second, or the third after a second "name".
const Attribute* TypeAttribute(const Node* node) {
  // In src="a.png" name="b" x="0" the second attribute is "name", so the third, "x", gives the
  // kind; in name="b" solid="..." it is the second. The order of the attributes in the file
  // therefore matters.
  const Attribute* first = node->first_attribute();
  const Attribute* type = first ? first->next_attribute() : nullptr;
  if (type && NameOf(type) == "name") type = type->next_attribute();
  return type;
}

// Keeps a face's picture in the atlas for the rest of the run.
void PinPicture(const std::string& path) {
  TPictureIO picture;
  picture.LoadFile(FromUTF8(path), eLoadUpload);
  // The local picture goes away when this function returns; the added reference is what keeps the
  // sprite.
  if (TAtlasSprite* sprite = picture.GetAtlasSprite()) sprite->AddRef();
}

}  // namespace

std::string XmlGetAttributeText(const Node* node, const char* attribute) {
  const Attribute* found = FindAttribute(node, attribute);
  return found ? ValueOf(found) : std::string();
}

int XmlGetAttributeInt(const Node* node, const char* attribute, int fallback) {
  const Attribute* found = FindAttribute(node, attribute);
  int32_t value = fallback;
  if (found) ParseDecimalInt(found->value(), found->value() + found->value_size(), &value);
  return value;
}

TFloatRect XmlGetRect(const Node* node) {
  // A missing node gives a width and height of 0, a node without "w" and "h" gives -1: x="4" alone
  // becomes {4, 0, -1, -1}.
  if (!node) return {};
  return {static_cast<float>(XmlGetAttributeInt(node, "x", 0)), static_cast<float>(XmlGetAttributeInt(node, "y", 0)),
          static_cast<float>(XmlGetAttributeInt(node, "w", -1)), static_cast<float>(XmlGetAttributeInt(node, "h", -1))};
}

uint32_t Skin::GetAttributeColor(const Node* node, const char* attribute, uint32_t fallback) const {
  const Attribute* found = FindAttribute(node, attribute);
  return found ? ParseColor(ValueOf(found), fallback) : fallback;
}

// While document_ is set, a call walks the same tree again and ignores xmlFileName. A failed load
// leaves document_ null, so the next call tries again.
void Skin::ReadSkinXml(const std::string& xmlFileName) {
  if (!document_) {
    // Taken in the skin directory, so that the faces load whatever the current directory is.
    const std::string path = !xmlFileName.empty() && xmlFileName[0] == '/' ? xmlFileName : dir_ + xmlFileName;
    document_.reset(LoadXMLDocument(path.c_str()));
    if (!document_) return;
  }
  const Node* plist = document_->first_node();
  if (!plist || NameOf(plist) != "plist") return;
  // Links a skin to its parts: the matching "skin" entry stores its "part" name here, and later
  // "part" entries of that name are read. There is one pass in file order, so a part standing
  // before the entry that selects it is passed over.
  std::string partName;
  for (const Node* entry = plist->first_node(); entry; entry = entry->next_sibling()) {
    if (entry->type() != rapidxml::node_element) continue;
    if (NameOf(entry) == "skin") {
      const Attribute* id = entry->first_attribute("id");
      if (id && id->value_size() > 0 && id->value()[0] == static_cast<char>('0' + skinId_)) ReadEntry(entry, partName);
    } else if (NameOf(entry) == "part") {
      const Attribute* name = entry->first_attribute("name");
      if (name && ValueOf(name) == partName) ReadEntry(entry, partName);
    }
  }
}

void Skin::ReadEntry(const Node* entry, std::string& partName) {
  // An entry without "part" leaves the earlier name in force; a part that has one selects further
  // parts after it.
  if (const Attribute* part = entry->first_attribute("part")) partName = ValueOf(part);
  for (const Node* child = entry->first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    const std::string_view kind = NameOf(child);
    if (kind == "color") {
      skinColors_->Set(XmlGetAttributeText(child, "name"), ParseColor({child->value(), child->value_size()}, 0));
    } else if (kind == "sprite") {
      std::string path = XmlGetAttributeText(child, "src");
      // With dir_ "/skin/", "button.png" becomes "/skin/button.png". An empty "src" stays empty,
      // so that AddFace does not take the bare directory for a picture.
      if (!path.empty() && path[0] != '/') path = dir_ + path;
      // A named sprite is a face itself, and its "face" children share its picture; one node can
      // be both.
      if (child->first_attribute("name")) AddFace(child, path);
      for (const Node* face = child->first_node("face"); face; face = face->next_sibling("face")) AddFace(face, path);
    } else if (kind == "face") {
      AddFace(child, std::string());
    }
  }
}

void Skin::AddFace(const Node* node, const std::string& picturePath) {
  // Done before the node is checked, so the picture is pinned even when the face is then rejected.
  if (!picturePath.empty()) PinPicture(picturePath);
  const Attribute* type = TypeAttribute(node);
  const Attribute* name = node->first_attribute("name");
  if (!type || !name) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"skinxml: malformed face node");
    return;
  }
  const std::string_view kind = NameOf(type);
  std::unique_ptr<SkinFace> face;
  // "w" is for a face that leaves out its position: name="a" w="16" h="8" has the source {0, 0,
  // 16, 8}.
  if (kind == "x" || kind == "w") {
    auto sprite = std::make_unique<SkinFaceSprite>();
    sprite->source = XmlGetRect(node);
    sprite->inner = XmlGetRect(node->first_node("innerrect"));
    sprite->color = GetAttributeColor(node, "color", 0xffffff);
    sprite->picturePath = picturePath;
    face = std::move(sprite);
  } else if (kind == "solid" || kind == "gradient") {
    auto flat = std::make_unique<SkinFaceGradient>();
    if (kind == "solid") {
      flat->solid = true;
      flat->solidColor = ParseColor(ValueOf(type), 0);
    } else {
      flat->gradient = true;
      const std::string list = ValueOf(type);
      for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        // For "#fff,#000" the first pass takes 4 characters from 0 and moves start to 5. In the
        // last pass comma is npos, and the huge count makes substr run to the end. A list without
        // a comma gives one colour.
        flat->colors.push_back(ParseColor(std::string_view(list).substr(start, comma - start), 0));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    for (const Attribute* line = type->next_attribute(); line; line = line->next_attribute()) {
      const std::string_view lineKind = NameOf(line);
      const uint32_t color = ParseColor(ValueOf(line), 0);
      if (lineKind == "outline") {
        flat->outline = true, flat->outlineColor = color;
      } else if (lineKind == "topline") {
        flat->topline = true, flat->toplineColor = color;
      } else if (lineKind == "bottomline") {
        flat->bottomline = true, flat->bottomlineColor = color;
      } else if (gLogLevel >= kLogInfo) {
        LogWithUTF8(kLogInfo, L"%s unrecognized", std::string(lineKind));
      }
    }
    face = std::move(flat);
  } else {
    if (gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"%s face type unrecognized", std::string(kind));
    return;
  }
  // Reached only by a recognised kind. Faces of the same name are all kept, in file order.
  face->name = ValueOf(name);
  faces_.push_back(std::move(face));
}
