// The flasher library, loaded as the program loads it: well-formed images give their payload and CRC-32,
// malformed ones an empty output.
#include "DorvaleImage.h"
#include "FirmwareTestSupport.h"
#include "core/instrument/firmware/DorvaleLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The length is passed explicitly, so zero bytes inside an image are kept instead of ending it.
QByteArray ToBytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
}

std::vector<unsigned char> FromBytes(const QByteArray& b)
{
    return std::vector<unsigned char>(b.begin(), b.end());
}

}  // namespace

TEST(Dorvale, ConvertsWellFormedImagesAndRejectsMalformedOnes)
{
    QTemporaryDir dir;
    DorvaleLibrary library(QStringLiteral(TREMORA_DORVALE));
    QString error;
    // Stops the test on failure, since all later conversions go through the loaded library.
    ASSERT_TRUE(library.Load(error)) << error.toStdString();

    const QByteArray payload = firmware_test::Payload(300);
    const QByteArray imageA = ToBytes(dorvale::Pack('A', FromBytes(payload)));
    const QByteArray imageB = ToBytes(dorvale::Pack('B', FromBytes(payload)));
    // The header as documented: magic, family, zeros, length, CRC.
    EXPECT_EQ(imageA.left(16), QByteArray("DVFWA\0\0\0", 8) + firmware_test::Le32(300) +
                                   firmware_test::Le32(firmware_test::Crc32(payload)));

    // Takes the image by value, so the original stays intact for the other cases. The exclusive or
    // inverts one bit, which guarantees that the byte really changes.
    auto flipped = [](QByteArray b, int at) {
        b[at] = static_cast<char>(b[at] ^ 0x40);
        return b;
    };
    // The familyB field selects the entry point to call, not the family of the image, which lets
    // the two crossed cases hand an image to the wrong entry. The header is 8 + 4 + 4 = 16 bytes:
    // offset 8 falls in the length, 13 in the CRC and 100 beyond the header.
    struct Case {
        const char* name;
        QByteArray image;
        bool familyB;
        bool good;
    } cases[] = {
        {"family A", imageA, false, true},
        {"family B", imageB, true, true},
        {"family A image to the family-B entry", imageA, true, false},
        {"family B image to the family-A entry", imageB, false, false},
        {"wrong magic", flipped(imageA, 0), false, false},
        {"payload byte changed", flipped(imageA, 100), false, false},
        {"stated CRC changed", flipped(imageA, 13), false, false},
        {"stated length changed", flipped(imageA, 8), false, false},
        {"one byte missing", imageA.left(imageA.size() - 1), false, false},
        {"one byte too many", imageA + 'x', false, false},
        {"header only", imageA.left(16), false, false},
        {"empty file", QByteArray(), false, false},
    };
    const QString input = dir.filePath(QStringLiteral("firmware_update"));
    const QString output = dir.filePath(QStringLiteral("NewFile.txt"));
    for (const Case& c : cases) {
        {
            // Both files live in this inner block so that their destructors flush and close them
            // before the library opens the same paths.
            QFile in(input);
            ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
            in.write(c.image);
            // A stale output of an earlier call must not survive.
            QFile out(output);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("stale");
        }
        const std::int32_t result =
            c.familyB ? library.WriteFileTrevan(input, output) : library.WriteFileFunction(input, output);
        QFile out(output);
        // Opening for reading does not create a file, so this also requires a rejected image to
        // leave an output behind, though an empty one.
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        if (c.good) {
            EXPECT_EQ(out.readAll(), payload) << c.name;
            // The entry returns the CRC as a signed number. A CRC with its top bit set arrives
            // negative, 0xFFFFFFFF as -1 for example, so it is cast back before comparing.
            EXPECT_EQ(static_cast<std::uint32_t>(result), firmware_test::Crc32(payload)) << c.name;
        } else {
            EXPECT_EQ(out.size(), 0) << c.name;
            EXPECT_EQ(result, 0) << c.name;
        }
    }

    // An input that does not exist gives an empty output too.
    QFile::remove(input);
    EXPECT_EQ(library.WriteFileFunction(input, output), 0);
    EXPECT_EQ(QFileInfo(output).size(), 0);
}

TEST(Dorvale, MissingLibraryIsReportedByName)
{
    // Constructing the object with a bad path is no error yet; the failure appears in Load, as
    // false together with a text.
    DorvaleLibrary library(QStringLiteral("/nonexistent/libdorvale.so"));
    QString error;
    EXPECT_FALSE(library.Load(error));
    EXPECT_FALSE(library.IsLoaded());
    // The message names the file without its directory. Only the beginning is compared, so
    // whatever follows it may vary.
    EXPECT_TRUE(error.startsWith(QLatin1String("The flasher library libdorvale.so could not be loaded")))
        << error.toStdString();
}
