/*
 * Builds in a chain, XPM data to image, image to bitmap, bitmap to icon, and a failed decode
 * passes along it as an invalid object.
 */
#include "ui/XpmImages.h"

#include "render/Xpm.h"

wxImage XpmToImage(const char* const* xpm) {
    render::RgbaImage decoded;
    if (!render::DecodeXpm(xpm, decoded)) return wxImage();
    // The false skips clearing the pixels, which the loop below overwrites.
    wxImage image(decoded.width, decoded.height, false);
    unsigned char* rgb = image.GetData();
    bool opaque = true;
    // Pixels hold alpha in the top byte, then red, green and blue: 0xFF3366CC is stored as 33, 66,
    // CC.
    for (std::uint32_t p : decoded.px) {
        *rgb++ = static_cast<unsigned char>(p >> 16);
        *rgb++ = static_cast<unsigned char>(p >> 8);
        *rgb++ = static_cast<unsigned char>(p);
        opaque = opaque && (p >> 24) != 0;
    }
    // An image without a fully transparent pixel gets no alpha channel.
    if (!opaque) {
        image.SetAlpha();
        unsigned char* alpha = image.GetAlpha();
        for (std::uint32_t p : decoded.px) *alpha++ = (p >> 24) != 0 ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT;
    }
    return image;
}

wxBitmap XpmToBitmap(const char* const* xpm) {
    const wxImage image = XpmToImage(xpm);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon XpmToIcon(const char* const* xpm) {
    wxIcon icon;
    const wxBitmap bitmap = XpmToBitmap(xpm);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}
