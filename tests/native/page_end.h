// A readable page that an unreadable one follows, for texts that end at the
// page's last byte: a read of one byte past it faults, and the test crashes.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kwirlax::testing {

class PageEnd {
 public:
  PageEnd()
      : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        pages_(static_cast<char*>(
            mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    if (pages_ == MAP_FAILED || mprotect(pages_ + size_, size_, PROT_NONE) != 0) pages_ = nullptr;
  }
  ~PageEnd() {
    if (pages_ != nullptr) munmap(pages_, 2 * size_);
  }
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;

  bool ok() const { return pages_ != nullptr; }
  std::size_t size() const { return size_; }

  // The readable page filled with filler, then text and its NUL, then gap
  // bytes that are not NUL up to the page's end. A NUL in the page's last
  // block but not its last byte is one that a block read past must not
  // take for the end of the page's text. Returns where the text starts.
  const char* Place(std::string_view text, char filler, std::size_t gap = 0) {
    std::fill(pages_, pages_ + size_, filler);
    std::fill(pages_ + size_ - gap, pages_ + size_, 'z');
    char* const nul = pages_ + size_ - 1 - gap;
    std::copy(text.begin(), text.end(), nul - text.size());
    *nul = '\0';
    return nul - text.size();
  }

  // The readable page filled with filler, then text up to its last byte,
  // with no NUL: a reader bounded to the text's bytes must stop at them.
  const char* PlaceUnterminated(std::string_view text, char filler) {
    std::fill(pages_, pages_ + size_, filler);
    char* const start = pages_ + size_ - text.size();
    std::copy(text.begin(), text.end(), start);
    return start;
  }

 private:
  std::size_t size_;
  char* pages_;
};

}  // namespace kwirlax::testing
