// The system's ANSI code page, through which the real host hands the plug-in
// every text and reads back what it writes.
#pragma once

#include "host/host_text.h"

namespace kwirlax::host {

class SystemCodePage final : public CodePage {
 public:
  SystemCodePage();
  std::uint32_t Number() const override { return number_; }
  std::optional<std::string> BytesOf(char32_t character) const override;
  std::string Utf8Of(std::string_view text) const override;

 private:
  std::uint32_t number_;
};

}  // namespace kwirlax::host
