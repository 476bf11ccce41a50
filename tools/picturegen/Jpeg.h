// tools/picturegen/Jpeg.h: JPEG encoding of a cairo image surface through libturbojpeg.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace picturegen {

// Returns the JPEG bytes, or an empty vector with `error` set.
std::vector<unsigned char> EncodeJpeg(cairo_surface_t* surface, int quality, std::string& error);

}  // namespace picturegen
