#include "frame_verbs.h"
#include "verb.h"

namespace kavrel::cli {

const std::vector<Verb>& offlineVerbs() {
    static const std::vector<Verb> verbs = {
        {"frame", "print a request frame as hex",
         "usage: kavrelctl frame ORDER ARGUMENT [DATAHEX]\n"
         "Prints the request frame as upper-case hex bytes, e.g. `kavrelctl frame 0x05 0`.\n"
         "ORDER and ARGUMENT take decimal or 0x-hex; DATAHEX is the data block.\n",
         runFrame},
        {"crc", "print the frame CRC-8 of hex bytes",
         "usage: kavrelctl crc HEX...\n"
         "Prints the CRC-8 (start 0xAA) of the bytes as two upper-case hex digits.\n",
         runCrc},
    };
    return verbs;
}

}  // namespace kavrel::cli
