// Compiles a readable (XML) property list into the binary form the recorder's bundle ships.
#include <plist/plist.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s input.xml output.plist\n", argv[0]);
        return 2;
    }
    // Reads the whole file into memory; a file that cannot be opened reads as empty and is left to
    // the check below.
    std::ifstream in(argv[1], std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starts null so that the check after parsing can tell whether a tree was produced.
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) {
        std::fprintf(stderr, "%s: not a property list\n", argv[1]);
        return 1;
    }
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bin, length);
    plist_to_bin_free(bin);
    // Reports failure unless the output stream is still good after the write.
    return out ? 0 : 1;
}
