// Leet in a double-byte code page by the SSE2 entry stores: a block without
// letters of their own is stored as it is, any other byte by byte, each
// second byte of a pair kept as it is. Included inside the SSE2 path's
// namespace after its leet (the entry stores' room) and generic/pair_bits.h.

KWIRLAX_PATH_KERNEL std::size_t LeetOfPairs(const CodePage& page, std::string_view text,
                                            std::size_t from, char* out, std::size_t pos,
                                            std::size_t limit) {
  if (page.leadRanges.count == 0) return scalar::LeetOfPairs(page, text, from, out, pos, limit);
  const LeadLanes<Block> leads(page.leadRanges);
  const Block caseBit = Block::Splat(kCaseBit);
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
    if ((InRange26(v | caseBit, 'a').Bits() & ~trails) == 0) {
      v.Store(out + pos);
      pos += Block::kSize;
      before = static_cast<unsigned char>(static_cast<unsigned char>(text[i + Block::kSize - 1]) |
                                          (trails >> (Block::kSize - 1) & 1) << 7);
      continue;
    }
    for (std::size_t k = 0; k < Block::kSize; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((trails >> k & 1) != 0) {
        out[pos++] = static_cast<char>(byte);
        before = 0x80;
        continue;
      }
      const leet::Entry& entry = leet::EntryFor(page.u, before == ' ', byte);
      std::memcpy(out + pos, entry.bytes, leet::kEntryWidth);
      pos += entry.length;
      before = byte;
    }
  }
  return scalar::LeetOfPairsFrom(page, text, {i, trail != 0}, before, out, pos, limit);
}
