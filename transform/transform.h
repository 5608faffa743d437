// The three text effects, as pure functions from bytes to bytes.
#pragma once

#include <string>
#include <string_view>

namespace kwirlax {

// Capitalises every other letter across the whole text; non-letters are kept
// and do not advance the alternation.
std::string ToMixedCase(std::string_view text);

// Replaces letters by look-alike characters; an "f" becomes "ph" only at the
// start of the text or after a space. Produced bytes are never looked up again.
std::string ToLeet(std::string_view text);

// The text's bytes in reverse order.
std::string ToBackwards(std::string_view text);

}  // namespace kwirlax
