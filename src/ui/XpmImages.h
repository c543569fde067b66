#pragma once
// The embedded XPM pictures (toolbar images, the program icon, the palette
// highlight) as toolkit images, read by the program's own XPM decoder
// (render/Xpm.h): the toolkit's reader takes several times longer, and the
// start-up reads a score of them. The colour None becomes transparent.

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

// An invalid image for malformed data.
wxImage XpmToImage(const char* const* xpm);
wxBitmap XpmToBitmap(const char* const* xpm);
wxIcon XpmToIcon(const char* const* xpm);
