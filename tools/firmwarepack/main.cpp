// tremora-firmware-pack --family A|B [--] PAYLOAD IMAGE: wraps the bytes of PAYLOAD into a firmware image for a meter
// of the given family (magic, family, length and CRC-32, then the payload), as the flasher library expects.
#include "DorvaleImage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const UsageText = "usage: tremora-firmware-pack --family A|B [--] PAYLOAD IMAGE\n";

// A wrong call: what is wrong and where the usage is, on the error output; status 2.
int Wrong(const std::string& message)
{
    std::fprintf(stderr, "tremora-firmware-pack: %s\n%sRun 'tremora-firmware-pack --help' for the options.\n",
                 message.c_str(), UsageText);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The conventions of the Qt programs, by hand (this tool links no Qt): --family A and --family=A alike,
    // -- ends the options, an unknown option is named.
    char family = 0;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--family" || arg.rfind("--family=", 0) == 0)) {
            if (arg == "--family" && i + 1 >= argc)
                return Wrong("missing value after '--family'");
            const std::string f = arg == "--family" ? argv[++i] : arg.substr(9);
            if (f == "A" || f == "a")
                family = 'A';
            else if (f == "B" || f == "b")
                family = 'B';
            else
                return Wrong("--family takes A or B, not " + f);
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::printf("%sWraps the bytes of PAYLOAD into a firmware image IMAGE for a meter of the family.\n"
                        "  --family A|B   the meter family\n"
                        "  -h, --help     print this help and exit\n"
                        "  --version      print the program's name and version and exit\n",
                        UsageText);
            return 0;
        } else if (options && arg == "--version") {
            std::printf("tremora-firmware-pack %s\n", TREMORA_VERSION);
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return Wrong("unknown option " + arg.substr(0, arg.find('=')));
        } else {
            files.push_back(arg);
        }
    }
    if (!family)
        return Wrong("name the meter family (--family A or --family B)");
    if (files.size() != 2)
        return Wrong("name the payload to read and the image to write");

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
