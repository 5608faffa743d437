// Each lane's own number, shared by the kernels of transform/generic/ that
// shuffle lanes by indexes made from them. Included inside a path's
// namespace, after the path has named its block type Block and defined
// KWIRLAX_PATH_CODE.
#pragma once

namespace {

// Each lane's own number, 0 to the widest block's last.
alignas(kWidestBlock) constexpr std::uint8_t kLaneNumbers[kWidestBlock] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
static_assert(kWidestBlock == 32, "one number a lane of the widest block");

KWIRLAX_PATH_CODE inline Block LaneNumbers() {
  return Block::Load(reinterpret_cast<const char*>(kLaneNumbers));
}

}  // namespace
