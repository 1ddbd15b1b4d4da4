#pragma once
#include "drawlist.h"
#include "junkdocument.h"

#include <string>

namespace scrap {

inline constexpr int CanvasSize = 393;

// The picture of the whole tree: grey cross and circles, every piece in red with blue vertices, the
// current piece again in white with its centre. Refreshes every piece's parent offset and ScreenPts.
wright::DrawList BuildJunkCanvas(JunkDocument& doc, int width, int height, const std::string& backgroundPath);

} // namespace scrap
