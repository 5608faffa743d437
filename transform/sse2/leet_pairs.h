// Leet in a double-byte code page by the SSE2 entry stores: a block without
// letters of their own is stored as it is, any other byte by byte, each
// second byte of a pair kept as it is. Included inside the SSE2 path's
// namespace after its leet (the entry stores' room) and generic/pair_bits.h.

// In a code page without "û" (each double-byte one), u and U are kept as
// typed: they are copied as the second bytes are, and neither is a space
// before an f.
KWIRLAX_PATH_KERNEL std::size_t LeetOfPairs(const CodePage& page, std::string_view text,
                                            std::size_t from, char* out, std::size_t pos,
                                            std::size_t limit) {
  const bool uAsTyped = page.u == leet::UForm::AsTyped;
  if (page.leadRanges.count == 0 || (page.u != leet::UForm::Circumflex && !uAsTyped)) {
    return scalar::LeetOfPairs(page, text, from, out, pos, limit);
  }
  const LeadLanes<Block> leads(page.leadRanges);
  const Block caseBit = Block::Splat(kCaseBit);
  // The table's two rows, after no space and after one, one after the other.
  const leet::Entry* const table = &leet::runTimeTables.table.entries[0][0];
  std::size_t i = from;
  unsigned trail = 0;
  // As the f rule reads it: the start counts as a space.
  unsigned char before = from == 0 ? ' ' : static_cast<unsigned char>(text[from - 1]);
  for (; i + Block::kSize + kTextAfterEntryStoreBlock <= text.size() &&
         pos + kEntryStoreBlockRoom <= limit;
       i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    const Block::Mask trails =
        (v.Bits() | trail) != 0 ? TrailBits<Block::kSize>(leads.Of(v), trail) : 0;
    const Block folded = v | caseBit;
    if ((InRange26(folded, 'a').Bits() & ~trails) == 0) {
      v.Store(out + pos);
      pos += Block::kSize;
      before = static_cast<unsigned char>(static_cast<unsigned char>(text[i + Block::kSize - 1]) |
                                          (trails >> (Block::kSize - 1) & 1) << 7);
      continue;
    }
    // The lanes copied as they are.
    Block::Mask kept = trails;
    if (uAsTyped) kept |= (folded == Block::Splat('u')).Bits();
    // Each lane's entry, 256 a row: the byte, and 256 where the byte
    // before is a space of its own.
    const Block::Mask afterSpaces =
        ((v == Block::Splat(' ')).Bits() & ~kept) << 1 | (before == ' ' ? 1u : 0u);
    const __m128i rows = (Block::FromBits(afterSpaces) & Block::Splat(1)).v;
    alignas(16) std::uint16_t entries[Block::kSize];
    _mm_store_si128(reinterpret_cast<__m128i*>(entries), _mm_unpacklo_epi8(v.v, rows));
    _mm_store_si128(reinterpret_cast<__m128i*>(entries + 8), _mm_unpackhi_epi8(v.v, rows));
    const char* const from = text.data() + i;
    char* to = out + pos;
    // Rolled: unrolled, its 16 copies would not fit the DLL.
#pragma GCC unroll 1
    for (std::size_t k = 0; k < Block::kSize; ++k, kept >>= 1) {
      if ((kept & 1) != 0) {
        *to++ = from[k];
        continue;
      }
      const leet::Entry& entry = table[entries[k]];
      std::memcpy(to, entry.bytes, leet::kEntryWidth);
      to += entry.length;
    }
    pos = static_cast<std::size_t>(to - out);
    before = static_cast<unsigned char>(static_cast<unsigned char>(text[i + Block::kSize - 1]) |
                                        (trails >> (Block::kSize - 1) & 1) << 7);
  }
  return scalar::LeetOfPairsFrom(page, text, {i, trail != 0}, before, out, pos, limit);
}
