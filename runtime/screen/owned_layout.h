// Screen layouts built at run time, and layouts known by name.
//
// An OwnedLayout is a ScreenLayout together with what its spans point to: a
// family engine builds one from a member's declared data (a list's columns
// become texts and fields), a window sized by its text builds one per text.
// A NamedLayout is what a program lists of its screens, so that a test can
// walk every layout of the tree with CheckScreen (screen_check.h).
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/screen_layout.h"

namespace dk {

class OwnedLayout {
 public:
  // Size, place, base colour and help id of the window; its spans are
  // ignored (layout() takes the vectors below).
  ScreenLayout frame{};
  std::vector<BoxLayout> boxes;
  std::vector<LineLayout> lines;
  std::vector<TextLayout> texts;
  std::vector<FieldLayout> fields;
  std::vector<FieldLayout> displays;

  OwnedLayout() = default;
  // Moving keeps every view handed out (the vectors and the stored texts
  // keep their storage); copying would not, so there is none.
  OwnedLayout(OwnedLayout&&) = default;
  OwnedLayout& operator=(OwnedLayout&&) = default;
  OwnedLayout(const OwnedLayout&) = delete;
  OwnedLayout& operator=(const OwnedLayout&) = delete;

  // Keeps `text` (items) for the layout's life and returns a view of it, for
  // a text or a field built here (a prompt with its colon).
  std::string_view keep(std::string text) { return texts_kept_.emplace_back(std::move(text)); }
  std::span<const Choice> keep(std::vector<Choice> items) {
    return items_kept_.emplace_back(std::move(items));
  }

  // The layout on the vectors as they are now; call again after changing
  // them. Its views stay valid while this object, or the one it is moved
  // into, lives.
  const ScreenLayout& layout() {
    layout_ = frame;
    layout_.boxes = boxes;
    layout_.lines = lines;
    layout_.texts = texts;
    layout_.fields = fields;
    layout_.displays = displays;
    return layout_;
  }

 private:
  std::deque<std::string> texts_kept_;
  std::deque<std::vector<Choice>> items_kept_;
  ScreenLayout layout_{};
};

// A screen of a program by the name its code knows it by ("kRouteWindow",
// "SEL_NAME").
struct NamedLayout {
  std::string name;
  ScreenLayout layout;
  // What a layout built at run time points into; null for a constant.
  std::shared_ptr<const OwnedLayout> owner;
};

// A constant layout, referred to where it is declared.
inline NamedLayout Named(std::string name, const ScreenLayout& layout) {
  return {std::move(name), layout, nullptr};
}
// A built layout, kept alive by the result.
inline NamedLayout Named(std::string name, OwnedLayout built) {
  auto owner = std::make_shared<OwnedLayout>(std::move(built));
  ScreenLayout layout = owner->layout();
  return {std::move(name), layout, std::move(owner)};
}

}  // namespace dk
