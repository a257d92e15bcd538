/*
 * Checks how the game follows the network: a start or a network change begins a new probe, and a
 * report leads to one status callback. The tests fire both kinds of notification by hand on a fake
 * monitor, which keeps each probe it made so that old ones can still report. They cover which
 * probe's answer counts, running without a monitor, and reports that arrive after the watch has
 * gone.
 */
#include "services/connectivity_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/stage.h"
#include "services/fakes.h"

namespace kh {
namespace {

class ConnectivityWatchTest : public testing::Test {
 protected:
  ConnectivityWatchTest() {
    stage.setLogSink([this](const std::string& l) { log.push_back(l); });
    watch.onStatus = [this](bool up) { statuses.push_back(up); };
  }
  Stage stage;
  std::vector<std::string> log;
  fakes::FakeReachability net;
  ConnectivityWatch watch{stage, &net, "http://probe.test/"};
  std::vector<bool> statuses;
};

TEST_F(ConnectivityWatchTest, StartSubscribesThenStartsAProbeOfTheAddress) {
  watch.init1();
  ASSERT_EQ(net.probes.size(), 1u);
  EXPECT_TRUE(net.probes[0]->started);
  EXPECT_EQ(net.urls[0], "http://probe.test/");
  ASSERT_TRUE(net.onNetworkChange);
  net.onNetworkChange();
  net.onNetworkChange();
  ASSERT_EQ(net.probes.size(), 3u);
  EXPECT_TRUE(net.probes[2]->started);
}

TEST_F(ConnectivityWatchTest, OnlyTheNewestProbeIsRead) {
  watch.init1();
  net.probes[0]->reachable = true;
  net.probes[0]->onStatus();
  net.onNetworkChange();
  // The old probe still says reachable, but the newest does not.
  net.probes[0]->onStatus();
  net.probes[1]->reachable = true;
  net.probes[1]->onStatus();
  net.probes[1]->reachable = false;
  net.probes[0]->onStatus();
  EXPECT_EQ(statuses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ConnectivityWatchTest, WithoutAMonitorNothingHappensButALogLine) {
  ConnectivityWatch none(stage, nullptr, "http://probe.test/");
  bool called = false;
  none.onStatus = [&](bool) { called = true; };
  none.init1();
  none.monitorConnection();
  EXPECT_FALSE(called);
  EXPECT_THAT(log, testing::Contains(testing::HasSubstr("not supported")));
}

TEST_F(ConnectivityWatchTest, ProbesOutlivingTheWatchReportToNobody) {
  watch.init1();
  auto probe = net.probes[0];
  {
    ConnectivityWatch other(stage, &net, "http://probe.test/");
    other.onStatus = [this](bool up) { statuses.push_back(up); };
    other.init1();
  }
  // The watch may either clear its handlers or leave them harmless, so both are fired only if
  // still set.
  if (net.probes[1]->onStatus) net.probes[1]->onStatus();
  if (net.onNetworkChange) net.onNetworkChange();
  EXPECT_TRUE(statuses.empty());
}

}  // namespace
}  // namespace kh
