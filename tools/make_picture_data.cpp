// make_picture_data OUT.cpp PICTURE...
//
// Decodes each picture file and writes its pixels into a C++ source file, as the table behind
// storedPictures() (src/platform/stored_pictures.h). The program then carries its pictures ready to draw: it
// loads no image decoder and no image-format plugin, and a picture's pixels are read where the program is
// mapped. A picture is named by its file name (banner.jpg, banner@2x.jpg); opaque pictures are kept as
// QImage::Format_RGB32, others as QImage::Format_ARGB32_Premultiplied, the forms the painter draws without
// converting them. Each pixel is written as its 32-bit word, least significant byte first, whatever the byte
// order of the machine that runs this: the source is the same wherever the program is built, and a machine of the
// other order turns the words round as it reads them (storedPicture()).

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdio>
#include <string>

namespace {

// Every byte of the words, least significant first, as a three-digit octal escape: no escape can run into the
// character after it.
std::string octalLiteral(const quint32 *words, qsizetype count) {
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 16 + 2);
    text += '"';
    for (qsizetype index = 0; index < count; ++index) {
        const quint32 word = words[index];
        for (int byte = 0; byte < 4; ++byte) {
            const unsigned value = (word >> (8 * byte)) & 0xffU;
            text += '\\';
            text += static_cast<char>('0' + ((value >> 6) & 7U));
            text += static_cast<char>('0' + ((value >> 3) & 7U));
            text += static_cast<char>('0' + (value & 7U));
        }
    }
    text += '"';
    return text;
}

// Appends the parts in turn: chained + would make a temporary string at each step, some of them megabytes long.
template <typename... Parts> void append(std::string &text, const Parts &...parts) {
    (text.append(parts), ...);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_picture_data OUT.cpp PICTURE...\n");
        return 2;
    }
    std::string pixels;
    std::string table;
    for (int index = 2; index < argc; ++index) {
        const QString path = QString::fromLocal8Bit(argv[index]);
        QImage image(path);
        if (image.isNull()) {
            std::fprintf(stderr, "make_picture_data: cannot decode %s\n", argv[index]);
            return 1;
        }
        const bool opaque = !image.hasAlphaChannel();
        image.convertTo(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        const std::string name = QFileInfo(path).fileName().toStdString();
        const std::string symbol = "kPixels" + std::to_string(index - 2);
        append(pixels, "// ", name, "\nalignas(16) constexpr char ", symbol, "[] =\n    ",
               octalLiteral(reinterpret_cast<const quint32 *>(image.constBits()), image.sizeInBytes() / 4), ";\n");
        append(table, "    {\"", name, "\", ", std::to_string(image.width()), ", ", std::to_string(image.height()),
               ", ", opaque ? "true" : "false", ", ", symbol, "},\n");
    }
    const std::string source =
        "// Written by make_picture_data when the program was built: the pictures it carries, "
        "decoded.\n#include \"platform/stored_pictures.h\"\n\nnamespace vantric {\nnamespace {\n\n" +
        pixels + "\nconstexpr StoredPicture kPictures[] = {\n" + table +
        "};\n\n} // namespace\n\nstd::span<const StoredPicture> storedPictures() {\n"
        "    return kPictures;\n}\n\n} // namespace vantric\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(source.data(), static_cast<qint64>(source.size())) != static_cast<qint64>(source.size())) {
        std::fprintf(stderr, "make_picture_data: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
