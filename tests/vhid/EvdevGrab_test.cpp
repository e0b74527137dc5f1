// A keyboard node is taken from the system only while none of its keys is down.

#include "platform/EvdevKeySource.h"

#include <gtest/gtest.h>

#include <string>

namespace clavora {
namespace {

TEST(EvdevGrab, TakesTheNodeOnlyWhileNoKeyIsDown)
{
    // Each case scripts the three steps TryGrabNode is given: whether events are still unread,
    // whether a key is down, and whether the grab call works. It then gives the expected result
    // and the string of grab calls made.
    const struct {
        const char* name;
        bool pending;
        bool downBefore;
        bool grabWorks;
        bool downAfter;
        bool grabbed;
        std::string calls; // g = grab, u = give back
    } cases[] = {
        {"all keys up", false, false, true, false, true, "g"},
        {"events not read yet", true, false, true, false, false, ""},
        {"a key is down", false, true, true, false, false, ""},
        {"a key went down during the grab", false, false, true, true, false, "gu"},
        {"the grab fails (another program has it)", false, false, false, false, false, "g"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::string calls;
        int stateReads = 0;
        // The key-state step answers downBefore on its first read and downAfter on every later
        // read, so a key going down between the check and the grab can be scripted. A give-back
        // always succeeds.
        const GrabSteps steps{
            [&] { return test.pending; },
            [&] { return ++stateReads == 1 ? test.downBefore : test.downAfter; },
            [&](bool take) {
                calls += take ? 'g' : 'u';
                return take ? test.grabWorks : true;
            },
        };
        EXPECT_EQ(TryGrabNode(steps), test.grabbed);
        // "gu" for a key that went down during the grab shows the node is first taken and then
        // given back.
        EXPECT_EQ(calls, test.calls);
    }
}

} // namespace
} // namespace clavora
