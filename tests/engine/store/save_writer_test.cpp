// The writer thread on its own, with a commit the test controls: what each commit holds when
// writes come faster than commits, what a failed commit keeps, and what a hold and a close do.

#include "engine/store/save_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

using Batch = SaveWriter::Batch;

// Records each batch it is given; can be made to wait inside a commit, or to fail.
class ScriptedCommit {
 public:
  SaveWriter::Outcome operator()(const Batch& batch) {
    std::unique_lock lock(mutex_);
    batches_.push_back(batch);
    inside_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !blocking_; });
    inside_ = false;
    if (failures_left_ > 0) {
      --failures_left_;
      return {false, "disk I/O error", "the batch"};
    }
    return {};
  }
  // The next commits wait inside until release.
  void block() {
    std::lock_guard lock(mutex_);
    blocking_ = true;
  }
  void wait_until_inside() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return inside_; });
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      blocking_ = false;
    }
    changed_.notify_all();
  }
  void fail_next(int count) {
    std::lock_guard lock(mutex_);
    failures_left_ = count;
  }
  std::vector<Batch> batches() {
    std::lock_guard lock(mutex_);
    return batches_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Batch> batches_;
  bool blocking_ = false;
  bool inside_ = false;
  int failures_left_ = 0;
};

// Hands over key = value pairs, as one ended group.
void submit(SaveWriter& writer, std::vector<std::pair<std::string, StoreValue>> values) {
  StoreChanges changes;
  for (const auto& [key, value] : values) changes.emplace_back(key, &value);
  writer.submit(changes);
}

class SaveWriterTest : public ::testing::Test {
 protected:
  ScriptedCommit commit_;
  SaveWriter writer_{[this](const Batch& batch) { return commit_(batch); }};
};

TEST_F(SaveWriterTest, WritesThatComeDuringACommitJoinTheNextOneWithTheNewestValueOfEachKey) {
  commit_.block();
  submit(writer_, {{"TotalCash", 100}});
  commit_.wait_until_inside();
  submit(writer_, {{"TotalCash", 200}, {"TotalMedikits", 1}});
  submit(writer_, {{"TotalCash", 300}});
  submit(writer_, {{"name", std::string("Ada")}, {"volume", 0.5f}});
  commit_.release();
  writer_.wait_idle();

  const auto batches = commit_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], (Batch{{"TotalCash", 100}}));
  EXPECT_EQ(batches[1],
            (Batch{{"TotalCash", 300}, {"TotalMedikits", 1}, {"name", std::string("Ada")}, {"volume", 0.5f}}));
  EXPECT_FALSE(writer_.failing());
  EXPECT_EQ(writer_.failure_count(), 0u);
}

TEST_F(SaveWriterTest, AFailedCommitKeepsItsValuesForTheNextOneAndNewerValuesWin) {
  commit_.fail_next(1);
  commit_.block();
  submit(writer_, {{"TotalCash", 100}, {"TotalMedikits", 1}});
  commit_.wait_until_inside();
  submit(writer_, {{"TotalCash", 50}});  // comes while the failing commit runs
  commit_.release();
  writer_.wait_idle();
  // The newer value was handed over after the failure was met: the thread tried again at once.
  auto batches = commit_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (Batch{{"TotalCash", 50}, {"TotalMedikits", 1}}));
  EXPECT_FALSE(writer_.failing());
  EXPECT_EQ(writer_.failure_count(), 1u);
  const SaveWriter::Failure failure = writer_.last_failure();
  EXPECT_EQ(failure.count, 1u);
  EXPECT_EQ(failure.problem, "disk I/O error");
  EXPECT_EQ(failure.what, "the batch");
}

TEST_F(SaveWriterTest, AFailedCommitIsNotRetriedUntilSomethingNewComesAndStaysFailingMeanwhile) {
  commit_.fail_next(1);
  submit(writer_, {{"TotalCash", 100}});
  writer_.wait_idle();
  EXPECT_TRUE(writer_.failing());
  EXPECT_EQ(commit_.batches().size(), 1u);
  submit(writer_, {{"UnlockedLevels", 2}});
  writer_.wait_idle();
  const auto batches = commit_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (Batch{{"TotalCash", 100}, {"UnlockedLevels", 2}}));
  EXPECT_FALSE(writer_.failing());
}

TEST_F(SaveWriterTest, AHoldWaitsForTheRunningCommitTakesWhatFailedAndKeepsTheThreadIdle) {
  commit_.fail_next(1);
  commit_.block();
  submit(writer_, {{"TotalCash", 100}});
  commit_.wait_until_inside();
  commit_.release();
  {
    SaveWriter::Hold hold(writer_);
    // The failed commit had finished before the hold began, and its values are the holder's now.
    EXPECT_EQ(hold.waiting(), (Batch{{"TotalCash", 100}}));
    EXPECT_FALSE(writer_.failing());
    submit(writer_, {{"TotalMedikits", 3}});
    writer_.wait_idle();  // a held writer counts as idle: nothing runs while the holder commits
    EXPECT_EQ(commit_.batches().size(), 1u);
  }
  writer_.wait_idle();
  const auto batches = commit_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (Batch{{"TotalMedikits", 3}})) << "the held values are not committed twice";
}

TEST(SaveWriterClose, ClosingCommitsWhatStillWaitsIncludingAFailedCommitsValues) {
  ScriptedCommit commit;
  {
    SaveWriter writer([&commit](const Batch& batch) { return commit(batch); });
    commit.fail_next(1);
    submit(writer, {{"TotalCash", 100}});
    writer.wait_idle();
    ASSERT_TRUE(writer.failing());
  }
  const auto batches = commit.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (Batch{{"TotalCash", 100}}));
}

}  // namespace
}  // namespace eng
