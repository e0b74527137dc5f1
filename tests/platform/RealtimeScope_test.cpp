// Real-time scheduling for the length of a scope, where the system allows it.

#include "platform/RealtimeScope.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace clavora {
namespace {

int Policy()
{
    int policy = -1;
    sched_param param {};
    EXPECT_EQ(pthread_getschedparam(pthread_self(), &policy, &param), 0);
    return policy;
}

TEST(RealtimeScope, RunsRealTimeWhereAllowedAndPutsThePolicyBack)
{
    const int before = Policy();
    {
        RealtimeScope scope;
        EXPECT_EQ(Policy(), scope.IsRealtime() ? SCHED_FIFO : before);
        // A nested scope leaves the policy to the outer one.
        RealtimeScope nested;
        EXPECT_FALSE(scope.IsRealtime() && nested.IsRealtime());
    }
    EXPECT_EQ(Policy(), before);
}

} // namespace
} // namespace clavora
