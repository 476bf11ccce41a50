// tools/picturegen/Jpeg.cpp
#include "Jpeg.h"

#include <turbojpeg.h>

namespace picturegen {

std::vector<unsigned char> EncodeJpeg(cairo_surface_t* surface, int quality, std::string& error) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    tjhandle handle = tjInitCompress();
    if (handle == nullptr) {
        error = tjGetErrorStr();
        return {};
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Cairo keeps each pixel as a native-endian 32-bit word, which is B, G, R, X in memory on this platform.
    const int rc = tjCompress2(handle, pixels, width, stride, height, TJPF_BGRX, &jpeg, &size, TJSAMP_420,
                               quality, TJFLAG_ACCURATEDCT);
    std::vector<unsigned char> bytes;
    if (rc == 0) {
        bytes.assign(jpeg, jpeg + size);
    } else {
        error = tjGetErrorStr2(handle);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

}  // namespace picturegen
