#include "platform/stored_pictures.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace vantric {

QImage storedPicture(std::string_view name) {
    const auto pictures = storedPictures();
    const auto found = std::find_if(pictures.begin(), pictures.end(),
                                    [name](const StoredPicture &picture) { return name == picture.name; });
    if (found == pictures.end())
        return {};
    const QImage::Format format = found->opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const auto *bytes = reinterpret_cast<const uchar *>(found->pixels);
    // Read-only: the image never writes to the pixels, and a copy made from it owns its own.
    if constexpr (std::endian::native == std::endian::little)
        return QImage(bytes, found->width, found->height, format);
    // The words are stored least significant byte first: a machine of the other order reads them into a copy.
    QImage turned(found->width, found->height, format);
    qFromLittleEndian<quint32>(bytes, turned.sizeInBytes() / 4, turned.bits());
    return turned;
}

} // namespace vantric
