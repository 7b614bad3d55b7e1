// The modal message box on the web: the browser's own alert, which holds the page until
// the user closes it.
//
// Implemented: the caption and the text, an OK button. Not implemented: a caption in the
// box's frame (the browser names the page there), so it is the box's first line.
#include "backends/web/toolkit.h"

void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  quillane_message_box(caption.c_str(), text.c_str());
}
