// The shell's program-wide values.
#include "app/program_state.h"

namespace shell {

int Iterations = 0;
RasterImage SnowflakeImage;
::OutlineList OutlineList;
UiTextTable UiTexts;
float ScaleX = 1.0f;
float ScaleY = 1.0f;
LayoutKind Layout = LayoutKind::kDesktop;
long long RenderCount = 0;

}  // namespace shell
