// Where each token of a parse lies in the bytes of its UTF-8 text: the tokens count
// characters, the editor counts bytes.
#pragma once

#include "script/frontend/tokenstream.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct TTokenBytes {
  int32_t start = 0;
  /// Where the token's last character begins, so the range ends one character later.
  int32_t last = 0;
};

/// One entry per token, by token index; a token the text does not reach (the end-of-file
/// token, an empty one) keeps 0 and 0.
std::vector<TTokenBytes> TokenByteRanges(std::string_view text, const TTokenStream::TokenList& tokens);
