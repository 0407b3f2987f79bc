/*
 * Feeds TXmlProjectText with plain, enciphered and chunked streams, and with broken ones, and
 * checks the resulting tree or the logged message. The good streams come from TFile's own
 * AppendFile, the broken ones are put together by hand from length fields, chunk bytes and an end
 * marker. A second group of tests holds XmlNestingWithin against the depth of the tree that
 * rapidxml really builds, since the guard protects the parser's stack and has to skip the same
 * constructs as the parser.
 */
#include "files/xmlprojecttext.h"

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/membuffer.h"
#include "files/filestream.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The character reference in the name has to come back as a real line feed, which shows that the
// text was parsed and not just copied.
const char kDocument[] = "<?xml version=\"1.0\"?>\r\n<QuenvalineAdventure version=\"200\">\r\n"
                         "\t<Game name=\"a&#10;b\"/>\r\n</QuenvalineAdventure>\r\n";

// Four bytes, highest first, as the chunk headers hold their lengths: 100 becomes 00 00 00 64 in
// hex.
std::string BE(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
  return s;
}

// Compress works on the buffer in place, so data and length are fetched after it.
std::string Zlib(const std::string& raw) {
  TMemoryBuffer buffer;
  buffer.AppendData(raw.data(), raw.size());
  buffer.Compress();
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

// The tags are never closed. Such text is no valid document, so a message about depth shows that
// nesting is checked before the parser can complain.
std::string Nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "<a>";
  return s;
}

// The explicit length keeps the four zero bytes; without it the string would end after the first
// four.
const std::string kEnd("\xFF\xEE\xFF\xEE\0\0\0\0", 8);

class XmlProjectTextTest : public testing::Test {
protected:
  // Opens bytes as a stream with the given member flags.
  TFile& Stream(const std::string& bytes, uint64_t flags) {
    // Each call reuses the same file and stream, so a reference from an earlier call then refers
    // to the new bytes.
    WriteFileBytes(dir_.File("p.qed"), bytes);
    stream_.OpenRead(FromUTF8(dir_.File("p.qed")));
    // The flags have to match the form of the bytes, as they decide how the stream is decoded.
    stream_.SetFlags(flags);
    return stream_;
  }
  // The stored form the container writer makes of the document.
  std::string Stored(uint64_t flags, const TString& key) {
    WriteFileBytes(dir_.File("src.qed"), kDocument);
    TFile out;
    out.OpenWrite(FromUTF8(dir_.File("stored.bin")));
    int64_t storedSize = 0;
    EXPECT_TRUE(out.AppendFile(FromUTF8(dir_.File("src.qed")), key, flags, storedSize));
    out.Close();
    return testsupport::ReadFileBytes(dir_.File("stored.bin"));
  }
  TempDir dir_;
  TFile stream_;
};

TEST_F(XmlProjectTextTest, ReadsEveryStoredForm) {
  const TString key = L"K3Y";
  struct Case {
    uint64_t flags;
  } cases[] = {{0}, {kMemberEnciphered}, {kMemberChunked}, {kMemberChunked | kMemberEnciphered}};
  for (const Case& c : cases) {
    TXmlProjectText text;
    // Writing and reading take the same flags and key. The key is passed for the plain forms too,
    // where it must do no harm.
    ASSERT_TRUE(text.Read(Stream(Stored(c.flags, key), c.flags), key)) << c.flags;
    rapidxml::xml_node<char>* root = text.GetDocument().first_node();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name(), "QuenvalineAdventure");
    EXPECT_STREQ(root->first_node()->first_attribute("name")->value(), "a\nb");
  }
}

TEST_F(XmlProjectTextTest, BrokenStreamsFailWithTheirMessage) {
  // A valid compressed chunk, so that the case with five trailing bytes gets past its first chunk
  // and fails at the second header.
  std::string chunk = Zlib(kDocument);
  struct Case {
    const char* what;
    // A chunk is the raw length, the stored length and then the stored bytes. The cases break one
    // part at a time: 2097153 is one over the limit of 2 * 1024 * 1024, and the cut chunk promises
    // 50 bytes but has 20.
    std::string bytes;
    uint64_t flags;
    std::string message;
  } cases[] = {
      {"end marker only", kEnd, kMemberChunked, "Failed to read buffer of project file. File is empty."},
      {"five bytes where a header is due", BE(sizeof kDocument - 1) + BE(chunk.size()) + chunk + "\x01\x02\x03\x04\x05",
       kMemberChunked, "Invalid chunk, file is corrupt."},
      {"stored length over 2 MiB", BE(100) + BE(2097153) + std::string(16, 'x'), kMemberChunked,
       "Invalid chunk size, compressed chunk size is 2097153, maximum chunk size is 2097152. File is corrupt."},
      {"cut chunk", BE(100) + BE(50) + std::string(20, 'x'), kMemberChunked,
       "Invalid chunk size, expected chunk size is 50, read chunk size is 20. File is corrupt."},
      {"not zlib", BE(100) + BE(20) + std::string(20, 'x') + kEnd, kMemberChunked,
       "Failed to uncompress buffer of project file. File is corrupt."},
      {"empty file", "", 0, "Failed to read buffer of project file. File is empty."},
      {"bad markup", "<a x=1/>", 0,
       "Failed to read buffer of project file. File is corrupt. Error: expected ' or \" Position: 5 1/>"},
      {"nested too deep", Nested(100), 0, "Failed to read buffer of project file. Elements are nested deeper than 64 levels."},
  };
  for (const Case& c : cases) {
    testsupport::TLogCapture log;
    TXmlProjectText text;
    EXPECT_FALSE(text.Read(Stream(c.bytes, c.flags), L"")) << c.what;
    // In the bad markup case the position counts from zero: in <a x=1/> the character at 5 is the
    // unquoted 1, and the message quotes the text from there.
    EXPECT_NE(log.Bytes().find(c.message), std::string::npos) << c.what << ": " << log.Bytes();
  }
}

// The limit is 2. In the first text a and c fill both levels and the empty-element tag d below
// them is still accepted; in the second, c is a third open element. Tags inside comments and
// attribute values do not count, and a quoted > does not end a tag.
TEST(XmlNestingTest, CountsOnlyElements) {
  struct Case {
    const char* text;
    bool within;
  } cases[] = {
      {"<a><b/><b/><c x='>'><d/></c></a>", true},
      {"<a><b><c><d/></c></b></a>", false},
      {"<!-- <a><b><c> --><a/>", true},
      {"<?xml version=\"1.0\"?><a x=\"<b><c>\"></a>", true},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlNestingWithin(c.text, std::strlen(c.text), 2), c.within) << c.text;
}

// The deepest element of a parsed tree, the root at 1.
int TreeDepth(const rapidxml::xml_node<char>* node) {
  int deepest = 0;
  for (auto* child = node->first_node(); child; child = child->next_sibling())
    if (child->type() == rapidxml::node_element) deepest = std::max(deepest, TreeDepth(child));
  // The document node is no element and adds no level: for two nested elements the inner gives 1,
  // the outer 2 and the document 2.
  return node->type() == rapidxml::node_element ? deepest + 1 : deepest;
}

// Constructs the parser passes over whole, with markup inside that must neither hide nor
// end elements: the guard's count must be the parser's own depth.
TEST(XmlNestingTest, AgreesWithTheParserOnSkippedConstructs) {
  const std::string deep = "<a><a><a><a></a></a></a></a>";
  // End tags without names. A guard that took them for real ones would lower its count and let the
  // deep part through.
  const std::string closers = "</></></></></></></></>";
  const std::string cases[] = {
      "<!DOCTYPE x [" + closers + "]>" + deep,
      "<!DOCTYPE x [ <!ENTITY e '[" + closers + "]'> ]>" + deep,
      "<!DOCTYPE\tx [" + closers + "]><r>" + deep + "</r>",
      "<r><!DOCTYPEx [ > <a><a><a><a> ] > </a></a></a></a></r>",
      "<!UNKNOWN [ ]>" + deep,
      "<r><!-->" + closers + "-->" + deep + "</r>",
      "<r><![CDATA[" + closers + "]]>" + deep + "</r>",
      "<r><![CDATA[]]]]>" + deep + "</r>",
      "<?>" + closers + "?>" + deep,
      "<?xml version='1.0'?><?pi " + closers + "?>" + deep,
      "<a\"><a><a><a\"></a\"></a></a></a\">",
      "<a b\"='x'><a c=\"'\"><a d='\"'><a></a></a></a></a>",
      "<r x='" + closers + "'>" + deep + "</r>",
      "\xEF\xBB\xBF<r>" + deep + "</r>",
      "<r>text > more" + deep + "</r >",
      // Names longer than eight bytes, ending on every kind of byte; values longer than sixteen
      // that hold the other quote and markup.
      "<rootelementname longattributename='" + std::string(40, 'x') + "\">" + closers + "' b12345678=\"'" +
          closers + "'\"\t>" + deep + "<emptyelementname/><lastelementname\n/></rootelementname   >",
      "<r caf\xC3\xA9" "attributename='v'><elementname\xC3\xA9" "longer>" + deep + "</elementname\xC3\xA9" "longer></r>",
      // The closing quote at every place of the eight-byte words a value is scanned in, past
      // them too; names that end in digits.
      [&] {
        std::string text = "<r";
        // Attribute n holds n double quotes between single quotes, such as a3 with three of them,
        // so the closing quote moves through lengths 0 to 39.
        for (int n = 0; n < 40; ++n) text += " a" + std::to_string(n) + "='" + std::string(n, '"') + "'";
        return text + ">" + deep + "</r>";
      }(),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // The parser decodes in place and its nodes point into the text, so it gets a copy that
    // outlives the document, and the guard sees the original.
    std::string copy = text;
    rapidxml::xml_document<char> document;
    ASSERT_NO_THROW(document.parse<rapidxml::parse_default>(copy.data()));
    const int depth = TreeDepth(&document);
    // Should the parser swallow the deep part as well, both counts could agree on too small a
    // depth; four is the depth of that part alone.
    ASSERT_GE(depth, 4);
    EXPECT_TRUE(XmlNestingWithin(text.c_str(), text.size(), depth));
    // Accepting the depth and refusing one less pins the guard's count to exactly the parser's.
    EXPECT_FALSE(XmlNestingWithin(text.c_str(), text.size(), depth - 1));
  }
}

// Closing tags hidden in a DOCTYPE once bought a level each: a text nested far deeper than the
// parser's stack allows is refused with its message, from a file and from the clipboard.
TEST(XmlNestingTest, RefusesDeepNestingBehindADoctype) {
  std::string text = "<!DOCTYPE x [";
  // There is one hidden end tag for each start tag that follows, enough to cancel the whole
  // nesting if they were counted.
  for (int i = 0; i < 60000; ++i) text += "</>";
  text += "]>" + Nested(60000);
  testsupport::TLogCapture log;
  TXmlProjectText parsed;
  EXPECT_FALSE(parsed.ParseClipboard(text.data(), text.size()));
  EXPECT_NE(log.Bytes().find("nested deeper than 64 levels"), std::string::npos) << log.Bytes();
}

}  // namespace
