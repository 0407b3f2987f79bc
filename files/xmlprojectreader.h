// Reading an XML project file: the walk over the parsed document that fills a read target.
#pragma once

#include <cstdint>

#include "base/tstring.h"
#include "files/projectreadtarget.h"

class TQedFile;
class TXmlProjectText;

namespace rapidxml {
template <class Ch>
class xml_node;
}

struct TXmlReadOptions {
  int32_t rootId = 100;  // 33 for a savegame
  int32_t pass = 2;      // 0 preload, 1 its continuation, 2 whole
  bool savegame = false;
  int32_t* versionOut = nullptr;
};

/// Walks the document's root element; false when anything went wrong (every problem is logged,
/// and the walk goes on past it so that one file reports them all).
bool ReadXmlProjectNodes(rapidxml::xml_node<char>* root, TProjectReadTarget& target,
                         const TXmlReadOptions& options);

/// Passes 0 and 2 read and parse the stream (plain, enciphered with key, or chunked) into
/// document; pass 1 walks the document that pass 0 left there. The savegame mode comes from
/// the stream.
bool ReadXmlProjectFile(TQedFile& stream, const TString& key, int32_t rootId, int32_t pass,
                        int32_t* versionOut, TProjectReadTarget& target, TXmlProjectText& document);

/// Reads project-file text held in memory (root 100, game mode, pass 2).
bool ReadXmlProjectBuffer(const TString& text, TProjectReadTarget& target);
