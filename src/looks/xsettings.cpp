/*
 * Finds one text setting in the bytes of an XSETTINGS property. The reader first reads the byte
 * order, then the serial and the count of settings. For each setting it reads the type and the
 * name, then steps over the value whose size that type implies. Any read past the end, or any
 * unknown type, ends the search with none.
 */
#include "looks/xsettings.h"

namespace vantric {
namespace {

enum class SettingType : std::uint8_t { Integer = 0, Text = 1, Colour = 2 };

// Reads the property from the front, in the byte order it declares; every read past its end fails.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    void setMostSignificantFirst(bool first) { m_mostSignificantFirst = first; }

    std::optional<std::uint32_t> number(std::size_t size) {
        // m_at never passes the size, so this subtraction cannot wrap. That makes the test hold
        // even for a huge size.
        if (m_bytes.size() - m_at < size)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Shows the shift for size 2 and bytes {0x12, 0x34}: least significant first gives
            // 0x3412, most significant first gives 0x1234.
            const std::size_t shift = m_mostSignificantFirst ? size - 1 - i : i;
            value |= static_cast<std::uint32_t>(m_bytes[m_at + i]) << (8 * shift);
        }
        m_at += size;
        return value;
    }

    // `length` bytes, then the padding that brings the next field to a multiple of four.
    std::optional<std::string_view> text(std::size_t length) {
        // Rounds the length up to a multiple of four, so 5 becomes 8 and 8 stays 8. The check on
        // the next line catches a length so large that the rounding wraps.
        const std::size_t padded = length + (4 - length % 4) % 4;
        if (padded < length || m_bytes.size() - m_at < padded)
            return std::nullopt;
        // Returns a view into the property's bytes, which stays valid only while they do.
        const std::string_view read(reinterpret_cast<const char *>(m_bytes.data() + m_at), length);
        m_at += padded;
        return read;
    }

    bool skip(std::size_t size) {
        if (m_bytes.size() - m_at < size)
            return false;
        m_at += size;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_mostSignificantFirst = false;
};

} // namespace

std::optional<std::string> xsettingsText(std::span<const std::uint8_t> property, std::string_view name) {
    Reader reader(property);
    const std::optional<std::uint32_t> order = reader.number(1);
    // The order byte must be 0 or 1, and 1 means most significant byte first. Three bytes of
    // padding follow it.
    if (!order || *order > 1 || !reader.skip(3))
        return std::nullopt;
    reader.setMostSignificantFirst(*order == 1);
    const std::optional<std::uint32_t> serial = reader.number(4);
    const std::optional<std::uint32_t> count = serial ? reader.number(4) : std::nullopt;
    if (!count)
        return std::nullopt;
    // A count larger than the entries held ends in a failed read, not a read past the end.
    for (std::uint32_t setting = 0; setting < *count; ++setting) {
        const std::optional<std::uint32_t> type = reader.number(1);
        const std::optional<std::uint32_t> nameLength = type && reader.skip(1) ? reader.number(2) : std::nullopt;
        const std::optional<std::string_view> settingName = nameLength ? reader.text(*nameLength) : std::nullopt;
        // Reads and discards the four bytes that follow every setting's name.
        if (!settingName || !reader.number(4))
            return std::nullopt;
        switch (static_cast<SettingType>(*type)) {
        case SettingType::Integer:
            if (!reader.number(4))
                return std::nullopt;
            break;
        case SettingType::Text: {
            const std::optional<std::uint32_t> length = reader.number(4);
            const std::optional<std::string_view> value = length ? reader.text(*length) : std::nullopt;
            if (!value)
                return std::nullopt;
            // Only a text setting can match. An integer or colour setting with the same name is
            // stepped over.
            if (*settingName == name)
                return std::string(*value);
            break;
        }
        // Steps over the colour's eight bytes, four 16-bit channels.
        case SettingType::Colour:
            if (!reader.skip(8))
                return std::nullopt;
            break;
        default:
            // An unknown type gives no way to know its size, so nothing after it can be read.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace vantric
