#include "platform/stored_pictures.h"

#include <algorithm>

namespace vantric {

QImage storedPicture(std::string_view name) {
    const auto pictures = storedPictures();
    const auto found = std::find_if(pictures.begin(), pictures.end(),
                                    [name](const StoredPicture &picture) { return name == picture.name; });
    if (found == pictures.end())
        return {};
    // Read-only: the image never writes to the pixels, and a copy made from it owns its own.
    return QImage(reinterpret_cast<const uchar *>(found->pixels), found->width, found->height,
                  found->opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace vantric
