#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "app/arrival_signal.hpp"
#include "app/millisecond_clock.hpp"

namespace platterun {
namespace {

// Far longer than any of these sleeps may take once data has come.
constexpr std::uint32_t LongSleep = 10000;
// Long enough to be a real sleep, short enough to wait out.
constexpr std::uint32_t ShortSleep = 30;

// A connected pair of sockets: the game's end is watched, the server's end writes to it.
class ArrivalSignal : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, Ends.data()), 0);
        Watch = TArrivalSignal::Watch(Ends[0]);
        ASSERT_NE(Watch, nullptr);
    }
    void TearDown() override {
        Watch.reset();
        close(Ends[0]);
        close(Ends[1]);
    }

    void Send() const { ASSERT_EQ(write(Ends[1], "x", 1), 1); }
    void Read() const {
        char byte = 0;
        ASSERT_EQ(read(Ends[0], &byte, 1), 1);
    }
    // Sleeps while watching; whether the sleep ended before its reading.
    bool EndedEarly(std::uint32_t length) const {
        const std::uint32_t reading = Clock.Now() + length;
        Clock.SleepUntil(reading, Watch->Watching());
        return static_cast<std::int32_t>(Clock.Now() - reading) < 0;
    }

    std::array<int, 2> Ends{};
    std::unique_ptr<TArrivalSignal> Watch;
    TMillisecondClock Clock;
};

TEST_F(ArrivalSignal, ASleepThatWatchesEndsWhenDataComesAndOnlyThen) {
    EXPECT_FALSE(EndedEarly(ShortSleep)) << "nothing came, yet the sleep ended early";
    EXPECT_FALSE(Watch->Take());

    // Sent before the sleep, while the signal is held back.
    Send();
    EXPECT_TRUE(EndedEarly(LongSleep));
    EXPECT_TRUE(Watch->Take());
    EXPECT_FALSE(Watch->Take()) << "the news was not taken";
    Read();

    // Sent before a sleep with no time left: the news is taken all the same.
    Send();
    Clock.SleepUntil(Clock.Now(), Watch->Watching());
    EXPECT_TRUE(Watch->Take()) << "a sleep with its reading reached left the news held back";
    Read();

    // Sent from another thread, before or during the sleep.
    std::thread server([this] { Send(); });
    EXPECT_TRUE(EndedEarly(LongSleep));
    server.join();
    EXPECT_TRUE(Watch->Take());
    Read();
    EXPECT_FALSE(EndedEarly(ShortSleep)) << "news already taken ended a sleep";
}

TEST_F(ArrivalSignal, DataHeldBackEndsNoOtherSleepAndCanBeDropped) {
    Send();
    const std::uint32_t reading = Clock.Now() + ShortSleep;
    Clock.SleepUntil(reading);
    EXPECT_GE(static_cast<std::int32_t>(Clock.Now() - reading), 0)
        << "the signal came outside a sleep that watches";
    EXPECT_FALSE(Watch->Take());

    Watch->Drop();
    EXPECT_FALSE(EndedEarly(ShortSleep)) << "news dropped ended the next sleep that watches";
    EXPECT_FALSE(Watch->Take());
}

// SIGIO's own action ends the process: once the watch has gone, data must raise no signal.
TEST_F(ArrivalSignal, OnceTheWatchGoesDataRaisesNoSignal) {
    Watch.reset();
    Send();
    sigset_t nothingHeld;
    sigemptyset(&nothingHeld);
    Clock.SleepUntil(Clock.Now() + ShortSleep, nothingHeld);
    SUCCEED() << "the process is still here";
}

} // namespace
} // namespace platterun
