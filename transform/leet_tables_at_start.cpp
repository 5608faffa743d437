// Fills the leet tables as a program's static objects are made, before main.
// Built into each program that links the core, and into no DLL: a DLL runs no
// start-up code of the language's, and fills them from its entry point.
#include "transform/leet_table.h"

namespace {

struct FilledAtStart {
  FilledAtStart() { kwirlax::leet::FillRunTimeTables(); }
};
const FilledAtStart filledAtStart;

}  // namespace
