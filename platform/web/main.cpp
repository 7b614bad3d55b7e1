// The web page's entry: the program started in the browser's loop, then told of the
// address the page was opened at.
#include "app/quillane_main.h"
#include "platform/web/toolkit.h"

int main() {
  if (!StartQuillaneInSystemLoop()) return 0;
  // The address the page came with is read as an edit of it: whatever its fragment keeps
  // for the program is taken as if the user had just typed it.
  quillane_browser_event(web::kAddressEdit, 0, 0);
  // The runtime stays: from here the browser's events run the program.
  return 0;
}
