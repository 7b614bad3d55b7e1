// The web page's entry: the program started in the browser's loop, at the depth the
// page's address names.
#include "app/quillane_main.h"

int main() {
  StartQuillaneInSystemLoop();
  // The runtime stays: from here the browser's events run the program.
  return 0;
}
