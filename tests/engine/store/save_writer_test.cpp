// The writer thread on its own, with a commit the test controls: what each commit holds when
// writes come faster than commits, what a failed commit keeps, and what a hold and a close do.

#include "engine/store/save_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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

// Hands over key = value pairs, as one ended group, and sees them reach the writer's side
// (submit keeps them back while the writer holds the lock).
void submit(SaveWriter& writer, std::vector<std::pair<std::string, StoreValue>> values) {
  StoreChanges changes;
  for (const auto& [key, value] : values) changes.emplace_back(key, &value);
  writer.submit(changes);
  while (writer.holds_back()) {
    std::this_thread::yield();
    writer.hand_over();
  }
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

}  // namespace

// Holds the writer's lock from a thread of its own, as the writer does when the OS preempts it
// there, until it is destroyed.
class SaveWriterLockPeer {
 public:
  explicit SaveWriterLockPeer(SaveWriter& writer)
      : thread_([this, &writer] {
          std::lock_guard held(writer.mutex_);
          std::unique_lock lock(mutex_);
          locked_ = true;
          changed_.notify_all();
          changed_.wait(lock, [this] { return released_; });
        }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return locked_; });
  }
  ~SaveWriterLockPeer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  SaveWriterLockPeer(const SaveWriterLockPeer&) = delete;
  SaveWriterLockPeer& operator=(const SaveWriterLockPeer&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool locked_ = false;
  bool released_ = false;
  std::thread thread_;  // last: starts once the fields above are made
};

namespace {

TEST_F(SaveWriterTest, ChangesMadeWhileTheWriterHoldsTheLockWaitOnThisSideAndStayNewest) {
  commit_.block();
  submit(writer_, {{"TotalCash", 100}});
  commit_.wait_until_inside();
  submit(writer_, {{"TotalCash", 200}, {"TotalMedikits", 1}});
  {
    SaveWriterLockPeer peer(writer_);
    StoreValue cash = 300;
    StoreValue name = std::string("Ada");
    writer_.submit({{"TotalCash", &cash}});
    writer_.submit({{"name", &name}});
    EXPECT_TRUE(writer_.holds_back()) << "submit waited for the lock";
    writer_.hand_over();  // the lock is still taken: nothing moves, nothing waits
    EXPECT_TRUE(writer_.holds_back());
  }
  writer_.hand_over();  // the next frame's poll: the lock is free
  EXPECT_FALSE(writer_.holds_back());
  commit_.release();
  writer_.wait_idle();
  const auto batches = commit_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (Batch{{"TotalCash", 300}, {"TotalMedikits", 1}, {"name", std::string("Ada")}}));
}

TEST_F(SaveWriterTest, ACalmMomentAndTheCloseHandOverWhatWasKeptBack) {
  StoreValue cash = 300;
  {
    SaveWriterLockPeer peer(writer_);
    writer_.submit({{"TotalCash", &cash}});
  }
  writer_.wait_idle();
  EXPECT_FALSE(writer_.holds_back());
  EXPECT_EQ(commit_.batches(), (std::vector<Batch>{{{"TotalCash", 300}}}));

  ScriptedCommit closing_commit;
  {
    SaveWriter closing([&closing_commit](const Batch& batch) { return closing_commit(batch); });
    SaveWriterLockPeer peer(closing);
    closing.submit({{"TotalCash", &cash}});
    ASSERT_TRUE(closing.holds_back());
  }
  EXPECT_EQ(closing_commit.batches(), (std::vector<Batch>{{{"TotalCash", 300}}}));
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
