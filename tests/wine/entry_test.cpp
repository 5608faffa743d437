// The host's other entry points against the real DLL, and the DLL's own
// tables: exports, imports and version information.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "image.h"
#include "tests/expected_texts.h"

namespace kwirlax::testing {
namespace {

// Handles one command and says whether a toast arrived for it.
class HostVersionTest : public PluginTest {
 protected:
  bool CommandBringsToast() {
    const std::size_t before = receiver_.toasts().size();
    char buffer[64];
    EXPECT_EQ(ParseCommand("/xleet", "hi", buffer), 1u);
    return receiver_.toasts().size() > before;
  }
  ToastReceiver receiver_;
};

TEST_F(HostVersionTest, ToastsFollowTheLastVersionGiven) {
  EXPECT_FALSE(CommandBringsToast());  // before any Initialize
  const struct {
    std::uint32_t version;
    bool toast;
  } cases[] = {{3, true},           {2, false}, {0xFFFFFFFFu, true}, {0, false},
               {0x80000000u, true}, {1, false}, {5, true},           {1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Initialize(c.version), 1u);
    EXPECT_EQ(CommandBringsToast(), c.toast) << c.version;
  }
}

TEST_F(HostVersionTest, UninitializeKeepsItAndAFreshLoadStartsFromZero) {
  Initialize(3);
  CallStdcall(Export(kUninitialize));
  EXPECT_TRUE(CommandBringsToast());

  ASSERT_TRUE(FreeLibrary(module_));
  ASSERT_EQ(GetModuleHandleA(kPluginFileName), nullptr) << "the DLL is still loaded";
  module_ = LoadLibraryA(kPluginFileName);
  ASSERT_NE(module_, nullptr);
  EXPECT_FALSE(CommandBringsToast());
}

TEST_F(PluginTest, PublishInfoWritesTheNameAndThreeEntriesAndNothingElse) {
  constexpr std::size_t kRecordSize = kParameterHintsOffset + 50 * kParameterHintSize + 64;
  std::vector<unsigned char> name(32, 0xAA);
  std::vector<unsigned char> record(kRecordSize, 0xAA);
  std::vector<unsigned char> third(16, 0xAA);

  std::vector<unsigned char> expectedName(32, 0xAA);
  std::memcpy(expectedName.data(), expected::kDisplayName, std::strlen(expected::kDisplayName) + 1);
  const std::vector<unsigned char> wanted = expected::PublishedRecord(kRecordSize, 0xAA);

  for (int call = 0; call < 2; ++call) {  // a second call writes the same again
    EXPECT_EQ(CallStdcall(Export(kPublishInfo), name.data(), record.data(), third.data()), 1u);
    EXPECT_EQ(name, expectedName);
    EXPECT_EQ(record, wanted);
    EXPECT_EQ(third, std::vector<unsigned char>(16, 0xAA));
  }
  EXPECT_EQ(CallStdcall(Export(kPublishInfo), name.data(), record.data(), nullptr), 1u);
  EXPECT_EQ(record, wanted);
}

TEST_F(PluginTest, ParseTagAndReceiveNotifyAnswerZeroForAnything) {
  std::vector<unsigned char> bytes(64, 0xAA);
  unsigned char* p = bytes.data();
  EXPECT_EQ(CallStdcall(Export(kParseTag), nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(CallStdcall(Export(kParseTag), p, p + 8, 0xFFFFFFFFu), 0u);
  EXPECT_EQ(CallStdcall(Export(kReceiveNotify), nullptr, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(CallStdcall(Export(kReceiveNotify), p, 7u, p + 8, p + 16), 0u);
  EXPECT_EQ(bytes, std::vector<unsigned char>(64, 0xAA));
}

// Everything the help box showed, read by a hook once the box has set
// itself up, before it is shown, and then closed.
struct ShownBox {
  bool seen = false;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
  std::set<int> buttons;
  bool icon = false;
  int closeWith = IDOK;  // the command that the hook closes the box with
};
ShownBox shownBox;
HHOOK boxHook = nullptr;

// The box itself is not visible yet when it has just been set up.
bool ShownInBox(HWND control) {
  return control != nullptr && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Runs after each window procedure of this thread. The box is complete once
// it has handled WM_INITDIALOG: its texts are set and the buttons and icon
// that it does not use are hidden. Nothing here waits for the box to become
// active, which another program's window could delay.
LRESULT CALLBACK ReadAndCloseBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && call.message == WM_INITDIALOG && !shownBox.seen) {
    const HWND box = call.hwnd;
    char buffer[2048] = {};
    shownBox.seen = true;
    GetWindowTextA(box, buffer, sizeof buffer);
    shownBox.caption = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the box's text control
    shownBox.text = buffer;
    shownBox.owner = GetWindow(box, GW_OWNER);
    for (const int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
      const HWND button = GetDlgItem(box, id);
      if (ShownInBox(button)) shownBox.buttons.insert(id);
    }
    const HWND icon = GetDlgItem(box, 0x0440);  // the box's icon control
    shownBox.icon = ShownInBox(icon) && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
    PostMessageA(box, WM_COMMAND, shownBox.closeWith, 0);
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

// Calls Configure with the hook set on this thread, which reads the box into
// shownBox and closes it with closeWith; returns what Configure answered.
std::uint32_t ConfigureClosingWith(FARPROC configure, int closeWith) {
  shownBox = {};
  shownBox.closeWith = closeWith;
  boxHook = SetWindowsHookExA(WH_CALLWNDPROCRET, &ReadAndCloseBox, nullptr, GetCurrentThreadId());
  EXPECT_NE(boxHook, nullptr);
  if (boxHook == nullptr) return 0;
  const std::uint32_t result = CallStdcall(configure);
  UnhookWindowsHookEx(boxHook);
  boxHook = nullptr;
  return result;
}

TEST_F(PluginTest, ConfigureShowsTheHelpBoxOwnedByTheActiveWindow) {
  ToastReceiver owner;  // any top-level window of ours will do as the host's
  ShowWindow(owner.window(), SW_SHOW);
  SetActiveWindow(owner.window());
  ASSERT_EQ(GetActiveWindow(), owner.window());

  EXPECT_EQ(ConfigureClosingWith(Export(kConfigure), IDOK), static_cast<std::uint32_t>(IDOK));
  ASSERT_TRUE(shownBox.seen);
  EXPECT_EQ(shownBox.caption, expected::kHelpTitle);
  EXPECT_EQ(shownBox.owner, owner.window());
  EXPECT_EQ(shownBox.buttons, std::set<int>{IDOK});
  EXPECT_FALSE(shownBox.icon);
  // The box shows the help text as given: eight lines, no CR, no final LF.
  if (expected::HelpTextFitsThisBuild()) {
    EXPECT_EQ(shownBox.text, expected::HelpText());
  }
}

// The box's own answer, whatever it is: closed by a cancel command, the box
// gives IDCANCEL, and Configure hands that on.
TEST_F(PluginTest, ConfigureAnswersWhatTheBoxGives) {
  EXPECT_EQ(ConfigureClosingWith(Export(kConfigure), IDCANCEL),
            static_cast<std::uint32_t>(IDCANCEL));
  EXPECT_TRUE(shownBox.seen);
}

extern "C" int __cdecl AddCallerCleans(int a, int b) { return a + b; }
extern "C" int __stdcall AddCalleeCleans(int a, int b) { return a + b; }

TEST(StackTrampoline, TellsWhoRemovedTheArguments) {
  const std::uint32_t args[] = {2, 3};
  std::int32_t delta = 1;
  EXPECT_EQ(CallAndMeasureStack(reinterpret_cast<const void*>(&AddCallerCleans), args, 2, &delta),
            5u);
  EXPECT_EQ(delta, -8);  // a caller-cleans function leaves both arguments behind
  EXPECT_EQ(CallAndMeasureStack(reinterpret_cast<const void*>(&AddCalleeCleans), args, 2, &delta),
            5u);
  EXPECT_EQ(delta, 0);
}

DWORD WINAPI ReturnSeven(void*) { return 7; }

TEST_F(PluginTest, EntryFunctionAnswersThreadNoticesWithTrue) {
  const void* entry = ImageBase(module_) + OptionalHeader(module_).AddressOfEntryPoint;
  for (const DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH}) {
    std::int32_t delta = -1;
    const std::uint32_t args[] = {Slot(module_), reason, 0};
    EXPECT_EQ(CallAndMeasureStack(entry, args, 3, &delta), 1u) << reason;
    EXPECT_EQ(delta, 0);
  }
  // Real threads starting and ending while the DLL is loaded.
  const HANDLE thread = CreateThread(nullptr, 0, &ReturnSeven, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 7u);
}

TEST_F(PluginTest, ExportsExactlyTheNineNamesThatHostsLookUp) {
  std::vector<std::string> expected = {kConfigure.name,    kInitialize.name,   kParseCommand.name,
                                       kParseTag.name,     kPublishInfo.name,  kReceiveNotify.name,
                                       kUninitialize.name, kDisplayToast.name, kDisplayToastW.name};
  std::sort(expected.begin(), expected.end());  // as the table is, by name
  EXPECT_EQ(ExportNames(module_), expected);
}

TEST_F(PluginTest, ImportsOnlySystemDlls) {
  const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL"};
  const std::vector<std::string> imported = ImportedDlls(module_);
  EXPECT_FALSE(imported.empty());
  for (const std::string& name : imported) EXPECT_TRUE(system.count(name) == 1) << name;
}

TEST_F(PluginTest, CarriesVersionInformation) {
  char path[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameA(module_, path, MAX_PATH), 0u);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_NE(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
  const auto query = [&](const char* key) {
    void* value = nullptr;
    UINT length = 0;
    return VerQueryValueA(info.data(), key, &value, &length) && value != nullptr
               ? std::string(static_cast<const char*>(value))
               : std::string("(missing)");
  };
  EXPECT_EQ(query("\\StringFileInfo\\040904E4\\ProductName"), expected::kDisplayName);
  EXPECT_EQ(query("\\StringFileInfo\\040904E4\\FileVersion"), KWIRLAX_VERSION);
  EXPECT_EQ(query("\\StringFileInfo\\040904E4\\OriginalFilename"), kPluginFileName);
}

}  // namespace
}  // namespace kwirlax::testing
