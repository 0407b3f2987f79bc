// Writing field values through a project-file writer.
#include "data/fieldvalue.h"
#include "data/projectfilewriter.h"

void WriteSimpleFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage) {
  switch (type) {
    case ftBool: writer.BoolAttribute(fieldId, ValueAsBool(storage)); break;
    case ftInt: writer.IntAttribute(fieldId, ValueAsInt(storage)); break;
    case ftFloat: writer.FloatAttribute(fieldId, ValueAsFloat(storage)); break;
    case ftString: writer.TextAttribute(fieldId, ValueAsString(storage)); break;
    case ftPath: writer.TextAttribute(fieldId, ValueAsPath(storage)); break;
    default: break;
  }
}

bool WriteCompoundFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage) {
  switch (type) {
    case ftPoint: writer.PointElement(fieldId, ValueAsPoint(storage)); break;
    case ftRect: writer.RectElement(fieldId, ValueAsRect(storage)); break;
    case ftSprite: writer.SpriteElement(fieldId, ValueAsSprite(storage)); break;
    case ftRectList: writer.RectListElement(fieldId, ValueAsRectList(storage)); break;
    case ftSpriteList: writer.SpriteListElement(fieldId, ValueAsSpriteList(storage)); break;
    case ftStringList: writer.TextListElement(fieldId, ValueAsStringList(storage)); break;
    case ftPathList: writer.TextListElement(fieldId, ValueAsPathList(storage)); break;
    case ftPointList: writer.PointListElement(fieldId, ValueAsPointList(storage)); break;
    case ftIntList: writer.IntListElement(fieldId, ValueAsIntList(storage)); break;
    case ftFloatList: writer.FloatListElement(fieldId, ValueAsFloatList(storage)); break;
    case ftRecordList: writer.RecordListElement(fieldId, ValueAsRecordList(storage)); break;
    case ftBoolList: writer.BoolListElement(fieldId, ValueAsBoolList(storage)); break;
    case ftLink: ValueAsLink(storage).Write(writer, fieldId); break;
    case ftLinkList: WriteLinkList(writer, fieldId, ValueAsLinkList(storage)); break;
    default: break;
  }
  return true;
}
