// tremora-firmware-pack --family A|B PAYLOAD IMAGE: wraps the bytes of PAYLOAD into a firmware image for a meter
// of the given family (magic, family, length and CRC-32, then the payload), as the flasher library expects.
#include "DorvaleImage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tremora-firmware-pack --family A|B PAYLOAD IMAGE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    char family = 0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--family" && i + 1 < argc) {
            const std::string f = argv[++i];
            if (f == "A" || f == "a")
                family = 'A';
            else if (f == "B" || f == "b")
                family = 'B';
            else
                return Usage();
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            files.push_back(arg);
        }
    }
    if (!family || files.size() != 2)
        return Usage();

    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tremora-firmware-pack: cannot read %s\n", files[0].c_str());
        return 1;
    }
    const std::vector<unsigned char> payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<unsigned char> image = dorvale::Pack(family, payload);

    // Written beside the target and renamed over it, so a failed write leaves no half image.
    const std::string temporary = files[1] + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            std::fprintf(stderr, "tremora-firmware-pack: cannot write %s\n", files[1].c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), files[1].c_str()) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "tremora-firmware-pack: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
