/*
 * Checks that Rating offers its prompt only while the caller passes false, and that onRate is the
 * one prompt callback that reaches onRateChosen. The fixture gathers the stage's log in one vector
 * and the fake prompt's calls in another list, and subscribes in its constructor, so a test can
 * fire callbacks at once.
 */
#include "services/rating.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/stage.h"
#include "services/fakes.h"

namespace kh {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RatingTest : public testing::Test {
 protected:
  RatingTest() {
    stage.setLogSink([this](const std::string& l) { log.push_back(l); });
    rating.onRateChosen = [this] { ++chosen; };
    rating.subscribe();
  }
  // Order matters: prompt is built on calls, and rating on stage and prompt.
  Stage stage;
  std::vector<std::string> log;
  fakes::Calls calls;
  fakes::FakeRating prompt{calls};
  Rating rating{stage, &prompt, "com.example.game"};
  int chosen = 0;
};

TEST_F(RatingTest, OfferedOnlyUntilRated) {
  rating.initRate(false);
  EXPECT_THAT(calls, ElementsAre("rating id com.example.game", "rating auto off", "rating show"));
  calls.clear();
  rating.initRate(true);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(RatingTest, OnlyRateIsHandedToTheShell) {
  std::function<void()> RatingPrompt::*others[] = {&RatingPrompt::onDisplayed, &RatingPrompt::onCancelled,
                                                    &RatingPrompt::onLater, &RatingPrompt::onDecline};
  for (auto which : others) {
    ASSERT_TRUE(prompt.*which);
    (prompt.*which)();
  }
  prompt.onIdRetrieved("id");
  prompt.onIdError({4, "no id"});
  EXPECT_EQ(chosen, 0);
  // The four callbacks in the array and the two id callbacks log one line each.
  EXPECT_EQ(log.size(), 6u);
  prompt.onRate();
  EXPECT_EQ(chosen, 1);
}

TEST_F(RatingTest, UnsupportedPromptIsLoggedAndTriedAgainNextTime) {
  prompt.supported = false;
  rating.initRate(false);
  rating.initRate(false);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "rating prompt not supported"), 2);
}

}  // namespace
}  // namespace kh
