#pragma once
// The declarations of style rules, parsed once for the views of a thread. The engine keeps a rule's
// declarations as text and parses that text again for every element the rule matches; the
// elements made here take the kept, parsed declarations instead.

#include <litehtml/litehtml.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class KeptStyles {
 public:
  // A page has at most 1,000 rules of its own (PageGuard.h) beside the master sheet's; past
  // these bounds everything kept is let go and kept afresh. Parsed, a block takes about
  // twenty times its text at most: under 6 MB in all, and under 50 KB for an article.
  static constexpr std::size_t MaxBlocks = 2048;
  static constexpr std::size_t MaxBlockBytes = 16 << 10;  // longer blocks are parsed each time
  static constexpr std::size_t MaxBytes = 256 << 10;      // of the blocks' text, in all

  // The declarations Text as parsed for a rule read at BaseURL; nullptr when they must be
  // parsed for each element, as var() is resolved against it, or are too long to keep. The
  // style is valid until the next call.
  const litehtml::style* Find(const char* Text, const char* BaseURL);

  std::size_t Blocks() const { return FKept.size(); }
  std::size_t Bytes() const { return FBytes; }

 private:
  struct Key {
    std::string Text;
    std::string BaseURL;
  };
  struct KeyView {
    std::string_view Text;
    std::string_view BaseURL;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& K) const;
    std::size_t operator()(const Key& K) const { return (*this)(KeyView{K.Text, K.BaseURL}); }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& L, const B& R) const {
      return L.Text == R.Text && L.BaseURL == R.BaseURL;
    }
  };

  std::unordered_map<Key, litehtml::style, KeyHash, KeyEqual> FKept;
  std::size_t FBytes = 0;
};

// The element the engine would make for TagName, one that takes its rules' declarations from
// Styles; nullptr for the tags the engine must make itself.
std::shared_ptr<litehtml::element> MakeKeptStyleElement(
    const char* TagName, const std::shared_ptr<litehtml::document>& Doc,
    const std::shared_ptr<KeptStyles>& Styles);
