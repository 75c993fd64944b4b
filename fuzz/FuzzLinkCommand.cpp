// Any address the view is about to open: the link-command check reports each command of the
// vocabulary found in it once, in the vocabulary's order, with its argument, cancels exactly
// when it finds one (or "#[STOP]"), and otherwise leaves the browser's Cancel alone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/support/LinkVocabulary.h"
#include "webview/IEDocHostUIHandler.h"
#include "webview/STDWebBrowser.h"

using fuzzsupport::Check;

namespace {

using Command = testsupport::LinkVocabularyRow;
const auto& Vocabulary = testsupport::kLinkVocabulary;

using Reports = std::vector<std::string>;  // "Type|Name" in the order reported

// The check by its rules, with positions counted from 1 as they are written.
Reports Expected(std::string S, bool& Cancel) {
  std::string spaced;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S.compare(i, 3, "%20") == 0) {
      spaced += ' ';
      i += 2;
    } else {
      spaced += S[i];
    }
  }
  S = spaced;
  Reports out;
  if (S.find("#[STOP]") != std::string::npos) {
    Cancel = true;
    return out;
  }
  const std::size_t bracket = S.find(']');
  const long long c = bracket == std::string::npos ? 0 : static_cast<long long>(bracket) + 1;
  for (const Command& command : Vocabulary) {
    const std::size_t at = S.find(command.Text);
    if (at == std::string::npos) continue;
    std::string name;
    if (command.Argument) {
      const long long p = static_cast<long long>(at) + 1;
      const long long length = static_cast<long long>(std::string(command.Text).size());
      const long long count = c - p - length;
      if (count > 0) name = S.substr(static_cast<std::size_t>(p - 1 + length), count);
      if (command.Trimmed) {
        while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) name.erase(0, 1);
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
      }
    }
    out.push_back(std::string(command.Type) + "|" + name);
    Cancel = true;
  }
  return out;
}

TSTDWebBrowser* View() {
  static TSTDWebBrowser* view = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcltest::Start();
    OleInitialize();
    IEDocHostUIHandlerInitialize();
    // As the program does before it ends: the factory must go while the registry it
    // leaves still exists.
    std::atexit(IEDocHostUIHandlerFinalize);
    TForm* form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 660, 460);
    auto* browser = CreateComponent<TSTDWebBrowser>(form);
    browser->SetParent(form);
    browser->SetBounds(0, 0, 633, 440);
    browser->Loaded();
    return browser;
  }();
  return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string url(reinterpret_cast<const char*>(Data), Size);
  TSTDWebBrowser* view = View();

  for (bool given : {false, true}) {
    bool expectedCancel = given;
    const Reports expected = Expected(url, expectedCancel);

    Reports reported;
    view->OnHREFDown = [&](TObject* Sender, std::string TypeHREF, std::string NameHREF) {
      Check(Sender == view, "the report names another sender");
      reported.push_back(TypeHREF + "|" + NameHREF);
    };
    bool cancel = given;
    view->BrowserBeforeNavigate(view, nullptr, OleVariant(url), OleVariant(), OleVariant(),
                                OleVariant(), OleVariant(), cancel);
    Check(reported == expected, "the reports differ from the vocabulary's rules");
    Check(cancel == expectedCancel, "Cancel differs from the vocabulary's rules");

    // Without a handler the same navigations are cancelled, silently.
    view->OnHREFDown = nullptr;
    bool quiet = given;
    view->BrowserBeforeNavigate(view, nullptr, OleVariant(url), OleVariant(), OleVariant(),
                                OleVariant(), OleVariant(), quiet);
    Check(quiet == expectedCancel, "Cancel depends on the handler");
  }
  return 0;
}
