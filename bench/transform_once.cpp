// Calls the command path, one std::string transform or one kernel on one
// path a number of times, for instruction counts under callgrind:
//   kwirlax_transform_once /xleet 4096 11        (HandleCommand, no toast)
//   kwirlax_transform_once ToLeet 4096 11
//   kwirlax_transform_once leet:sse2 4096 11     (WriteLeet on that path)
//   kwirlax_transform_once /xleet 4096 11 932    (in code page 932, ASCII text)
//   kwirlax_transform_once leet:sse2 4096 11 932 japanese
// A code page and a text (ascii, japanese in 932, chinese in 936, emoji,
// hindi, latin or sprinkled in 65001) may follow.
// The kernels are mixed, terminated (WriteMixedCaseOfTerminated), leet,
// backwards, size (LeetSize) and length (TextLength), each into a buffer of
// the result capacity.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/marks_text.h"
#include "bench/sample_text.h"
#include "plugin/command.h"
#include "plugin/settings.h"
#include "tests/whole_results.h"
#include "transform/transform.h"

namespace {

// One call of the kernel that "effect:path" names; 0 when there is none.
std::size_t CallKernel(std::string_view what, const std::string& text, std::vector<char>& out,
                       const kwirlax::CodePage& page) {
  const std::size_t colon = what.find(':');
  if (colon == std::string_view::npos) return 0;
  const std::string_view effect = what.substr(0, colon);
  const std::string_view pathName = what.substr(colon + 1);
  for (const kwirlax::TransformPath path : kwirlax::kTransformPaths) {
    if (pathName != kwirlax::PathName(path)) continue;
    if (!kwirlax::IsPlainCircumflex(page)) {
      if (effect == "mixed")
        return kwirlax::WriteMixedCase(page, text, out.data(), out.size(), path);
      if (effect == "terminated") {
        return kwirlax::WriteMixedCaseOfTerminated(page, text.c_str(), out.data(), out.size(),
                                                   path);
      }
      if (effect == "leet") return kwirlax::WriteLeet(page, text, out.data(), out.size(), path);
      if (effect == "backwards") {
        return kwirlax::WriteBackwards(page, text, out.data(), out.size(), path);
      }
    }
    if (effect == "mixed") return kwirlax::WriteMixedCase(text, out.data(), out.size(), path);
    if (effect == "terminated") {
      return kwirlax::WriteMixedCaseOfTerminated(text.c_str(), out.data(), out.size(), path);
    }
    if (effect == "leet") return kwirlax::WriteLeet(text, out.data(), out.size(), path);
    if (effect == "backwards") return kwirlax::WriteBackwards(text, out.data(), out.size(), path);
    if (effect == "size") return kwirlax::LeetSize(text, path);
    if (effect == "length") return kwirlax::TextLength(text.c_str(), SIZE_MAX, path);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) return 2;
  const char* what = argv[1];
  const std::size_t size = std::strtoul(argv[2], nullptr, 10);
  const long calls = std::strtol(argv[3], nullptr, 10);
  const kwirlax::CodePage page =
      kwirlax::bench::BenchCodePage(argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1252);
  const std::string kind = argc > 5 ? argv[5] : "ascii";
  const bool marks = page.form == kwirlax::CharacterForm::SingleByteWithMarks;
  const std::string text = kind == "ascii" ? kwirlax::bench::SampleText(size)
                           : kind == "emoji" || kind == "hindi"
                               ? kwirlax::bench::Utf8Text(size, kind == "hindi")
                           : kind == "latin" ? kwirlax::bench::LatinText(size)
                           : marks ? kwirlax::bench::MarksText(page.number, size, kind == "sparse")
                           : kind == "sprinkled" ? kwirlax::bench::SprinkledText(size, page.number)
                                                 : kwirlax::bench::ScriptText(size, page.number);
  std::vector<char> result(kwirlax::kResultCapacity);
  std::size_t total = 0;
  for (long i = 0; i < calls; ++i) {
    if (what[0] == '/') {
      total +=
          kwirlax::HandleCommand(what, text.c_str(), 0, result.data(), result.size(), page).handled;
    } else if (std::strcmp(what, "ToLeet") == 0) {
      total += kwirlax::ToLeet(text).size();
    } else if (std::strcmp(what, "ToMixedCase") == 0) {
      total += kwirlax::ToMixedCase(text).size();
    } else if (std::strcmp(what, "ToBackwards") == 0) {
      total += kwirlax::ToBackwards(text).size();
    } else {
      total += CallKernel(what, text, result, page);
    }
  }
  std::printf("%zu\n", total);
  return 0;
}
