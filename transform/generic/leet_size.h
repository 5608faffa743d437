// The leet size of whole blocks, written once: the counting and its flushes.
// Included inside a path's namespace, which has named its block type Block
// (a 16-byte one, for AddByteSums), defined KWIRLAX_PATH_CODE and
// KWIRLAX_PATH_KERNEL for its instruction set, and its own
// AddLeetGrowth(counts, v, previous): counts plus what each lane of the block
// v adds to the text's size, previous being the block before. It includes
// nothing itself: the path file includes leet_table.h, scalar/kernels.h and
// <string_view> first.

namespace {

// The leet size is summed in byte counters, one a lane, each growing in a
// block by at most what a replacement adds to its byte: the extra bytes of a
// growing letter, or one for an f after a space. They are added into the
// total every kBlocksPerSizeFlush blocks, before any can pass 255.
constexpr std::size_t kLargestLaneAdd = leet::kLongestReplacement - 1;
static_assert(leet::kFAfterSpace.size() - 1 <= kLargestLaneAdd,
              "an f after a space adds no more than the longest replacement");
constexpr std::size_t kBlocksPerSizeFlush = 255 / kLargestLaneAdd;
static_assert(kBlocksPerSizeFlush * kLargestLaneAdd <= 255, "a byte counter never wraps");

}  // namespace

KWIRLAX_PATH_KERNEL std::size_t LeetSize(std::string_view text) {
  Block previous = Block::Splat(' ');  // the start counts as a space
  Block sums = Block::Zero();
  std::size_t i = 0;
  while (i + Block::kSize <= text.size()) {
    Block counts = Block::Zero();
    for (std::size_t block = 0; block < kBlocksPerSizeFlush && i + Block::kSize <= text.size();
         ++block, i += Block::kSize) {
      const Block v = Block::Load(text.data() + i);
      counts = AddLeetGrowth(counts, v, previous);
      previous = v;
    }
    sums = Block::AddByteSums(sums, counts);
  }
  return i + sums.SumOfSums() + scalar::LeetSizeFrom(text, i);
}
