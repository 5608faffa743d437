// The memory functions that the compiler calls of its own accord (to copy
// and clear objects, and for std::memcpy and the like that it does not
// inline), defined here because the DLL links no C run-time. String
// instructions keep them small; this file is built freestanding and without
// loop-pattern distribution, so that no loop of its own becomes a call to
// the very function it is in.
extern "C" {

void* memcpy(void* destination, const void* source, __SIZE_TYPE__ count) {
  void* const result = destination;
  asm volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(count) : : "memory");
  return result;
}

void* memset(void* destination, int value, __SIZE_TYPE__ count) {
  void* const result = destination;
  asm volatile("rep stosb"
               : "+D"(destination), "+c"(count)
               : "a"(static_cast<unsigned char>(value))
               : "memory");
  return result;
}

// Copies forwards unless the destination starts inside the source, then
// from the end down (the direction flag is clear again before it returns, as
// the calling convention requires).
void* memmove(void* destination, const void* source, __SIZE_TYPE__ count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from || to >= from + count) return memcpy(destination, source, count);
  to += count - 1;
  from += count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
  return destination;
}

int memcmp(const void* first, const void* second, __SIZE_TYPE__ count) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (__SIZE_TYPE__ i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}
}
