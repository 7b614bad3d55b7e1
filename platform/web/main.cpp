// The web page's entry: the program started in the browser's loop, at the depth the
// page's address names.
#include "app/quillane_main.h"
#include "platform/web/toolkit.h"

int main() {
  if (!StartQuillaneInSystemLoop()) return 0;
  // "#depth=N" opens at depth N, as if typed into the field; any other address opens at
  // 0 and is made to say so.
  quillane_browser_event(web::kAddressEdit, 0, 0);
  // The runtime stays: from here the browser's events run the program.
  return 0;
}
