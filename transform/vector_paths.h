// Which vector paths are built, and how their code is compiled for its own
// instruction set while everything else, the run-time check included, runs
// on any x86 (the 32-bit DLL still loads on a processor without SSE2).
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(KWIRLAX_NO_VECTOR_PATHS)
#define KWIRLAX_HAVE_X86_PATHS 1
#endif

#define KWIRLAX_PRAGMA(text) _Pragma(#text)

// The functions defined between the two, and no others, may use the
// instruction set isa. A path file opens the region after its #includes, so
// that no inline function of a header is compiled for it.
#if defined(__clang__)
#define KWIRLAX_BEGIN_TARGET(isa) \
  KWIRLAX_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define KWIRLAX_END_TARGET KWIRLAX_PRAGMA(clang attribute pop)
#else
#define KWIRLAX_BEGIN_TARGET(isa) KWIRLAX_PRAGMA(GCC push_options) KWIRLAX_PRAGMA(GCC target(isa))
#define KWIRLAX_END_TARGET KWIRLAX_PRAGMA(GCC pop_options)
#endif

// For the helpers that the path headers share: each names the least it
// needs, and is inlined into the kernels of that set and wider ones.
#define KWIRLAX_TARGET(isa) __attribute__((target(isa)))

// For the kernels that the dispatch calls: a 32-bit Windows stack is only
// 4-byte aligned, so they realign it where vectors spill.
#if defined(__i386__)
#define KWIRLAX_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define KWIRLAX_REALIGN_STACK
#endif
