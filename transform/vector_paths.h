// Which vector paths are built, and how their code is compiled for its own
// instruction set while everything else, the run-time check included, runs
// on any x86 (the 32-bit DLL still loads on a processor without SSE2).
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(KWIRLAX_NO_VECTOR_PATHS)
#define KWIRLAX_HAVE_X86_PATHS 1
#endif

// Code compiled for the instruction set isa, inlined only into code for isa
// or a wider set. Each path file marks every function of its own with its
// one set, and the helpers that the path headers share name the least they
// need. Attributes rather than a `#pragma GCC target` region: in a region,
// GCC for 32-bit x86 inlines nothing defined outside it, not even
// std::string_view::size.
#define KWIRLAX_TARGET(isa) __attribute__((target(isa)))

// For the kernels that the dispatch calls: a 32-bit Windows stack is only
// 4-byte aligned, so they realign it where vectors spill.
#if defined(__i386__)
#define KWIRLAX_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define KWIRLAX_REALIGN_STACK
#endif
