// Writing field values through a project-file writer.
#include "data/fieldvalue.h"
#include "data/projectfilewriter.h"

void WriteSimpleFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage) {
  switch (type) {
    case ftBool: writer.WriteBool(fieldId, ValueAsBool(storage)); break;
    case ftInt: writer.WriteInt(fieldId, ValueAsInt(storage)); break;
    case ftFloat: writer.WriteFloat(fieldId, ValueAsFloat(storage)); break;
    case ftString: writer.WriteString(fieldId, ValueAsString(storage)); break;
    case ftPath: writer.WriteString(fieldId, ValueAsPath(storage)); break;
    default: break;
  }
}

bool WriteCompoundFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage) {
  switch (type) {
    case ftPoint: writer.WritePoint(fieldId, ValueAsPoint(storage)); break;
    case ftRect: writer.WriteRect(fieldId, ValueAsRect(storage)); break;
    case ftSprite: writer.WriteSprite(fieldId, ValueAsSprite(storage)); break;
    case ftRectList: writer.WriteRectList(fieldId, ValueAsRectList(storage)); break;
    case ftSpriteList: writer.WriteSpriteList(fieldId, ValueAsSpriteList(storage)); break;
    case ftStringList: writer.WriteStringList(fieldId, ValueAsStringList(storage)); break;
    case ftPathList: writer.WriteStringList(fieldId, ValueAsPathList(storage)); break;
    case ftPointList: writer.WritePointList(fieldId, ValueAsPointList(storage)); break;
    case ftIntList: writer.WriteIntList(fieldId, ValueAsIntList(storage)); break;
    case ftFloatList: writer.WriteFloatList(fieldId, ValueAsFloatList(storage)); break;
    case ftRecordList: writer.WriteRecordList(fieldId, ValueAsRecordList(storage)); break;
    case ftBoolList: writer.WriteBoolList(fieldId, ValueAsBoolList(storage)); break;
    case ftLink: ValueAsLink(storage).Write(writer, fieldId); break;
    case ftLinkList: WriteLinkList(writer, fieldId, ValueAsLinkList(storage)); break;
    default: break;
  }
  return true;
}
