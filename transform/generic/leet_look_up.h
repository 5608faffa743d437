// The leet look-up by byte shuffles, written once for every block width.
//
// Included inside a path's namespace, after the path has
// - included its block headers, which bring transform/block_contract.h and
//   with it leet_table.h;
// - defined KWIRLAX_PATH_CODE for its instruction set.
// The block type is a parameter, so that a path may look up blocks of either
// width (AVX2 takes 32 bytes, then 16 where less is left); its operations
// that it takes: Splat, Table, Shuffle, AddSaturated, AndNot, Negative,
// ByteBefore and the byte-wise |, &, ^, +, -, ==.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/leet_look_up.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/leet_look_up.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#include "transform/block_contract.h"

namespace {

// A replacement is up to four bytes, so a block's leet is four planes, each
// one byte a lane: plane k holds byte k of each lane's replacement (0 where
// the replacement is shorter). The look-up gives planes 0 and 1, which are
// all that a block of replacements of at most 2 bytes needs; planes 2 and 3
// are looked up later by row number, only for a block that has a longer
// one. length holds each lane's replacement length.
template <typename Block>
struct LeetPlanes {
  Block bytes[2];
  Block row;  // the row numbers, by which the later planes are looked up
  Block length;
};

// The look-up, in two steps of byte shuffles: each byte's row number, then
// the planes and the length by row number (kRowTables). index = (v | 0x20)
// - 'a' is 0-25 for a letter. Adding 0x70 with saturation keeps 0-15 in the
// low four bits with the top bit clear and sets the top bit for 16 and up,
// so index picks from the a-p table and index - 16 from the q-z one, each
// lane from one table at most. The entries' top bit, flipped, leaves the
// row number, and sets the top bit (no row: planes and length 0) where
// neither table had one.
// Example, the lanes "M fw" after a letter (previous lane 0 not a space):
//   folded       6D 20 66 77
//   index        0C BF 05 16
//   + 0x70       7C FF 75 86     index - 16 + 0x70   FF FF FF 76
//   found        89 00 00 8F     (m is row 9, f has none, w is row 15)
//   row          09 80 80 0F
//   rowLength    04 00 00 03
//   ph           00 00 FF 00     (an f whose byte before is a space)
//   unchanged    00 FF 00 00     (no row and no ph: the byte stays)
//   bytes[0]     2F 20 70 5C     ("/", " ", "p", "\\")
//   bytes[1]     5C 00 68 58     bytes[2] 2F 00 00 2F   bytes[3] 5C 00 00 00
//   length       04 01 02 03
// With 32-byte blocks each shuffle works within each 16-byte half, which is
// why each table is loaded into both (Block::Table).
// tables: the rows of the form that u takes (leet::kRowTablesFor).
// The replacements are told from classified, the block but where a lane is
// no character of its own (the second byte of a pair): there its top bit is
// set, so that it is no letter and no space; previous is the block before,
// classified alike. v gives the bytes that stay.
template <typename Block>
KWIRLAX_PATH_CODE inline LeetPlanes<Block> LookUpLeetOf(Block v, Block classified, Block previous,
                                                        const leet::RowTables& tables) {
  const Block folded = classified | Block::Splat(0x20);
  const Block index = folded - Block::Splat('a');
  const Block toLowBits = Block::Splat(0x70);
  const Block first = Block::AddSaturated(index, toLowBits);
  const Block second = Block::AddSaturated(index - Block::Splat(16), toLowBits);
  const Block row = (Block::Shuffle(Block::Table(tables.rowOf[0]), first) |
                     Block::Shuffle(Block::Table(tables.rowOf[1]), second)) ^
                    Block::Splat(static_cast<char>(0x80));
  const Block rowLength = Block::Shuffle(Block::Table(tables.length), row);
  const Block ph = (folded == Block::Splat('f')) &
                   (Block::ByteBefore(classified, previous) == Block::Splat(' '));
  const Block unchanged = Block::AndNot(ph, Block::Negative(row));
  LeetPlanes<Block> planes;
  planes.bytes[0] = Block::Shuffle(Block::Table(tables.bytes[0]), row) |
                    ((v & unchanged) | (ph & Block::Splat(leet::kFAfterSpace[0])));
  planes.bytes[1] = Block::Shuffle(Block::Table(tables.bytes[1]), row) |
                    (ph & Block::Splat(leet::kFAfterSpace[1]));
  planes.row = row;
  planes.length = rowLength + ((unchanged & Block::Splat(1)) |
                               (ph & Block::Splat(static_cast<char>(leet::kFAfterSpace.size()))));
  return planes;
}

template <typename Block>
KWIRLAX_PATH_CODE inline LeetPlanes<Block> LookUpLeet(Block v, Block previous,
                                                      const leet::RowTables& tables) {
  return LookUpLeetOf(v, v, previous, tables);
}

// The fit pass's whole blocks (LeetFitKernel): each block's leet size, the
// look-up's lengths summed by the path's kSumOfLengths, while it fits the
// room left. Gives where the blocks stop, and size, the leet's of the text
// before there.
template <typename Block, std::size_t (*kSumOfLengths)(Block)>
KWIRLAX_PATH_CODE inline std::size_t LeetFitOfBlocks(std::string_view text, std::size_t limit,
                                                     const leet::RowTables& tables,
                                                     std::size_t& size) {
  Block previous = Block::Splat(' ');  // the start counts as a space
  std::size_t i = 0;
  std::size_t fitted = 0;  // local, so that no store in the loop reloads the tables
  for (; i + Block::kSize <= text.size(); i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    const std::size_t blockSize = kSumOfLengths(LookUpLeet(v, previous, tables).length);
    if (blockSize > limit - fitted) break;
    fitted += blockSize;
    previous = v;
  }
  size = fitted;
  return i;
}

}  // namespace
