// A fuzz target with a fault on every input: a write one byte past a block
// on the heap. The fuzz stage runs it as its other targets run, to see that
// a finding fails the test (fuzz_test.sh).
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t size) {
  volatile std::uint8_t* block = new std::uint8_t[size + 1];
  block[size + 1] = 1;
  delete[] block;
  return 0;
}
