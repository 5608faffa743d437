// The length of a text's plain ASCII start, written once for every block
// width. Included inside a path's namespace, which has named its block type
// Block and defined KWIRLAX_PATH_KERNEL for its instruction set. It includes
// nothing itself: the path file includes its block header and
// scalar/kernels.h first.

KWIRLAX_PATH_KERNEL std::size_t AsciiPrefix(const char* text, std::size_t n) {
  std::size_t i = 0;
  for (; i + Block::kSize <= n; i += Block::kSize) {
    const unsigned high = Block::Load(text + i).Bits();
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
  }
  return i + scalar::AsciiPrefix(text + i, n - i);
}
