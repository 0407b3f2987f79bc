/*
 * Checks the XML writers in two ways: against literal expected text, and by letting xmllint or
 * Python read the result back. Elements and attributes are named by numeric ids, so the names have
 * to be registered before a writer is used. A test opens a start tag, adds attributes, closes the
 * tag and then adds children; Finish ends the document and applies the compression and enciphering
 * chosen by the flags. GetOutput gives the text before that step, GetBuffer the finished form.
 */
#include "files/xmlwriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

#include "base/geometry.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/textrecord.h"
#include "data/xmlnames.h"
#include "data/sprite.h"
#include "tests/support/support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;

// The length is passed along because compressed or enciphered output may contain zero bytes.
std::string Text(TMemoryBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

TSprite MakeSprite(int32_t transparency) {
  TSprite sprite;
  sprite.GetPath() = "gfx/a.png";
  sprite.GetName() = "walk";
  sprite.SetPause(40);
  sprite.SetPosition(TPoint(3, -4));
  sprite.SetTransparency(transparency);
  // The colour is set whatever the transparency, so the tests can show that it is written for the
  // colour key and left out for alpha. 0xFF00FF appears in the file as 16711935.
  sprite.SetTransparentColor(0xFF00FF);
  return sprite;
}

class XmlWriterTest : public testing::Test {
protected:
  // Without the registration the numeric ids used below would have no names to write.
  void SetUp() override { RegisterBuiltinXMLNames(); }
};

// A rect reaching past the int range: its far edges saturate.
TEST_F(XmlWriterTest, ARectBeyondTheIntRangeEndsAtItsEdge) {
  TXMLStringWriter writer;
  // The right edge would be 10 + 2147483647 - 1, nine past the largest int, so it stops there, as
  // does the bottom edge.
  writer.RectElement(22, TRect(10, 20, INT_MAX, INT_MAX));
  ASSERT_TRUE(writer.Finish());
  EXPECT_NE(Text(writer.GetBuffer()).find("<rect top=\"20\" left=\"10\" bottom=\"2147483647\" right=\"2147483647\"/>"),
            std::string::npos)
      << Text(writer.GetBuffer());
}

// The whole element grammar in one document; ids are built-in names so no schema is needed.
TEST_F(XmlWriterTest, WritesTheDocumentForm) {
  TXMLStringWriter writer;
  writer.StartElement(17);  // "version" as a root name
  writer.IntAttribute(13, 0);
  writer.IntAttribute(14, -5);
  writer.BoolAttribute(36, true);
  writer.FloatAttribute(34, 0.25f);
  // True leaves the element open for children and calls for an EndElement later; false ends it at
  // once, as the tests with childless elements do.
  writer.CloseStartTag(true);
  writer.StartElement(26);  // an element without compound fields still gets its end tag
  writer.CloseStartTag(true);
  writer.EndElement();
  writer.RectElement(22, TRect(20, 10, 40, 20));
  writer.SpriteElement(29, MakeSprite(eTransparencyColorKey));
  writer.SpriteElement(29, MakeSprite(eTransparencyAlpha));
  // Empty lists differ: the rect list still writes its start and end tag, while the empty record
  // and bool lists that follow leave no trace in the expected text.
  writer.RectListElement(16, {});
  writer.RecordListElement(25, {});
  writer.BoolListElement(44, TBitVector());
  TBitVector bits;
  bits.PushBack(false);
  bits.PushBack(true);
  writer.BoolListElement(44, bits);
  // Records and plain texts may share a name id but not a form: a record becomes a text element
  // with three attributes, a text a path element.
  writer.RecordListElement(25, {TTextRecord{"hi", "s/1.ogg", 7}});
  writer.TextListElement(25, {"a", "b"});
  writer.EndElement();
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(Text(writer.GetBuffer()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<version id=\"0\" order=\"-5\" LinkAny=\"T\" float=\"0.250000\">\r\n"
            "\t<text>\r\n"
            "\t</text>\r\n"
            "\t<rect top=\"10\" left=\"20\" bottom=\"29\" right=\"59\"/>\r\n"
            "\t<sprite name=\"walk\" pause=\"40\" path=\"gfx/a.png\" Transparency=\"1\" "
            "TranspColor=\"16711935\">\r\n"
            "\t\t<position x=\"3\" y=\"-4\"/>\r\n"
            "\t</sprite>\r\n"
            "\t<sprite name=\"walk\" pause=\"40\" path=\"gfx/a.png\" Transparency=\"2\">\r\n"
            "\t\t<position x=\"3\" y=\"-4\"/>\r\n"
            "\t</sprite>\r\n"
            "\t<Links>\r\n"
            "\t</Links>\r\n"
            "\t<value>\r\n"
            "\t\t<value value=\"F\"/>\r\n"
            "\t\t<value value=\"T\"/>\r\n"
            "\t</value>\r\n"
            "\t<string>\r\n"
            "\t\t<text Text=\"hi\" path=\"s/1.ogg\" int=\"7\"/>\r\n"
            "\t</string>\r\n"
            "\t<string>\r\n"
            "\t\t<path path=\"a\"/>\r\n"
            "\t\t<path path=\"b\"/>\r\n"
            "\t</string>\r\n"
            "</version>\r\n");
}

// xmllint reads the attributes back as an outside XML reader: the markup characters and the
// white space that attribute normalisation would turn into blanks must survive.
TEST_F(XmlWriterTest, TextsSurviveAnXmlReader) {
  const std::string texts[] = {
      "say \"&more\"", "<b>&amp;</b>", "two\nlines", "tab\there", "crlf\r\nend", "caf\xC3\xA9", "",
  };
  TempDir dir;
  std::string path = dir.File("t.qed");
  {
    TXMLFileWriter writer(FromUTF8(path));
    ASSERT_TRUE(writer.IsOpen());
    // The root takes no attributes, so its start tag needs no separate closing call before the
    // children.
    writer.OpenElement(40);
    for (const std::string& text : texts) {
      writer.StartElement(26);
      writer.TextAttribute(12, TCharString(text.c_str()));
      // This ends the element too, so no EndElement follows inside the loop; the one after it
      // belongs to the root.
      writer.CloseStartTag(false);
    }
    writer.EndElement();
    ASSERT_TRUE(writer.Finish());
  }
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuote(path) + " 2>&1").output, "");
  int n = 0;
  for (const std::string& text : texts) {
    // XPath counts positions from one, so the counter rises before it is used.
    ++n;
    // The marker shows where the value ends before the line end xmllint adds.
    std::string xpath = "concat(/Structures/text[" + std::to_string(n) + "]/@name, '|')";
    auto got = RunCommand("xmllint --xpath " + ShellQuote(xpath) + " " + ShellQuote(path));
    EXPECT_EQ(got.output, text + "|\n") << "text " << n;
  }
}

// Enciphered with the key's MD5 text and compressed with zlib: Python's hashlib and zlib undo it.
TEST_F(XmlWriterTest, FinishedFormsMatchOutsideReferences) {
  struct Case {
    // The numbers are handed to the script as they are, which tests bit 1 for compression and bit
    // 2 for enciphering.
    uint64_t flags;
    bool file;
  } cases[] = {{kMemberCompressed, false}, {kMemberCompressed | kMemberEnciphered, false},
               {kMemberEnciphered, false}, {kMemberEnciphered, true}, {0, true}};
  // The steps run in reverse of the writer's: enciphering is undone first, then compression. The
  // key stream is the first 16 hex digits of the key's MD5, used as text and repeated, so byte 16
  // meets the same digit as byte 0.
  const char* script = R"(
import hashlib, sys, zlib
data = open(sys.argv[1], 'rb').read()
flags, key = int(sys.argv[2]), sys.argv[3]
if flags & 2:
    stream = hashlib.md5(key.encode()).hexdigest()[:16].encode()
    data = bytes(b ^ stream[i % 16] for i, b in enumerate(data))
if flags & 1:
    data = zlib.decompress(data)
sys.stdout.write(data.decode())
)";
  TempDir dir;
  testsupport::WriteFileBytes(dir.File("undo.py"), script);
  for (const Case& c : cases) {
    std::string path = dir.File("out.bin");
    std::string plain;
    auto fill = [&](TXMLWriter& writer) {
      writer.SetFlags(c.flags);
      writer.SetKey(L"secret");
      writer.StartElement(40);
      // The text has to be longer than the 16 bytes of the key stream, or a mistake in its
      // repetition would go unnoticed.
      writer.TextAttribute(12, "a long enough name to cycle the key stream more than once");
      writer.CloseStartTag(false);
      // The plain text has to be taken before Finish, which turns the output into its stored form.
      plain = Text(writer.GetOutput());
      // ASSERT needs a function without a result, which this lambda is; a failure leaves the
      // lambda but not the test.
      ASSERT_TRUE(writer.Finish());
    };
    if (c.file) {
      TXMLFileWriter writer(FromUTF8(path));
      fill(writer);
    } else {
      TXMLStringWriter writer;
      fill(writer);
      // The string writer's result goes to the same path, so the script handles both kinds of
      // writer alike.
      testsupport::WriteFileBytes(path, Text(writer.GetBuffer()));
    }
    auto got = testsupport::RunPythonScript(dir.File("undo.py"), {path, std::to_string(c.flags), "secret"});
    EXPECT_EQ(got.output, plain) << "flags " << c.flags << " file " << c.file;
  }
}

TEST_F(XmlWriterTest, FloatsIgnoreTheProcessLocale) {
  // Returns null when the system does not have this locale, which the next line turns into a
  // failure.
  const char* before = std::setlocale(LC_NUMERIC, "C.utf8");
  ASSERT_NE(before, nullptr);
  TXMLStringWriter writer;
  writer.StartElement(40);
  writer.FloatAttribute(34, -2.5f);
  // A third has no exact decimal form and is cut to six places, 0.333333, just as FloatAttribute
  // formats its value.
  writer.ValueAttribute(34, TProjectValue(1.0f / 3));
  // A null argument asks for the locale without changing it, which shows that the writer left the
  // setting alone.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.utf8");
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_NE(Text(writer.GetOutput()).find("float=\"-2.500000\" float=\"0.333333\""), std::string::npos);
}

TEST(ProjectValueTest, TextForms) {
  struct Case {
    TProjectValue value;
    const wchar_t* text;
  } cases[] = {
      {TProjectValue(int64_t{-7}), L"-7"},
      {TProjectValue(true), L"T"},
      {TProjectValue(false), L"F"},
      {TProjectValue(TString(L"a\"&<>")), L"a&quot;&amp;&lt;&gt;"},
      {TProjectValue(TString(L"/g/data/a.png"), TString(L"/g/game.qed")), L"data/a.png"},
      {TProjectValue(TString(L"/other/a.png"), TString(L"/g/game.qed")), L"/other/a.png"},
      {TProjectValue::Path(L"x&y"), L"x&amp;y"},
      {TProjectValue(), L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), TString(c.text));
}

}  // namespace
