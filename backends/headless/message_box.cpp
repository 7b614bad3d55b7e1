// The message box of the headless back end.
//
// Implemented: a box that records its caption and text and is closed at once.
// Not implemented: any look of a box; nothing waits for a user.
#include "backends/headless/state.h"

using headless::detail::S;

void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  S().boxes.push_back({caption, text});
}

namespace headless {

const std::vector<MessageBoxShown>& MessageBoxes() { return S().boxes; }

}  // namespace headless
