// Backwards by whole blocks, written once for every block width. Included
// inside a path's namespace, which has named its block type Block, defined
// KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction set, and its
// own ReverseBlock(Block v), the block's bytes in reverse order. It includes
// nothing itself: the path file includes its block header,
// scalar/kernels.h and <string_view> first.

// out[j, j + kSize) is the block that ends j bytes before text's end,
// reversed: for a text "0123...XYZ" of size s, out[0, kSize) = reversed
// text[s - kSize, s), then reversed text[s - 2 kSize, s - kSize), ...
KWIRLAX_PATH_KERNEL void Backwards(std::string_view text, std::size_t n, char* out) {
  std::size_t j = 0;
  for (; j + Block::kSize <= n; j += Block::kSize) {
    ReverseBlock(Block::Load(text.data() + text.size() - j - Block::kSize)).Store(out + j);
  }
  scalar::BackwardsFrom(text, j, n, out);
}
