// clavora-login1-standin <bus address> sleep|resume...
//
// Takes the login manager's name on the bus at the address and announces each word in turn,
// as PrepareForSleep(true) for "sleep" and PrepareForSleep(false) for "resume". Ends with 0
// when everything was sent.

#include "platform/Login1StandIn.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bus address> sleep|resume...\n", argv[0]);
        return 2;
    }
    clavora::Login1StandIn login1(argv[1]);
    if (!login1.IsReady()) {
        std::fprintf(stderr, "%s: cannot take the login manager's name on %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const bool sleeping = std::strcmp(argv[i], "sleep") == 0;
        if (!sleeping && std::strcmp(argv[i], "resume") != 0) {
            std::fprintf(stderr, "%s: %s is neither sleep nor resume\n", argv[0], argv[i]);
            return 2;
        }
        if (!login1.Announce(sleeping)) {
            std::fprintf(stderr, "%s: %s could not be sent\n", argv[0], argv[i]);
            return 1;
        }
    }
    return 0;
}
