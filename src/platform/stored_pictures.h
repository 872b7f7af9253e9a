#pragma once

#include <QImage>

#include <span>
#include <string_view>

namespace vantric {

// A picture the program carries, decoded when it was built (tools/make_picture_data.cpp): width x height
// pixels of QImage::Format_RGB32 when it is opaque, QImage::Format_ARGB32_Premultiplied when it is not, each
// pixel's word stored least significant byte first on every machine.
struct StoredPicture {
    const char *name; // the file name it was decoded from: "banner.jpg", "banner@2x.jpg"
    int width;
    int height;
    bool opaque;
    const char *pixels;
};

std::span<const StoredPicture> storedPictures();

// The picture of that name, its pixels read in place, or a null image when the program carries none by it.
QImage storedPicture(std::string_view name);

} // namespace vantric
