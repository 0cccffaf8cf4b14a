// Copies the save file's write-ahead log back into the database on a background thread, so
// that no commit on the game's thread ever pays for a checkpoint (an fsync of the whole file).
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class WalCheckpointer {
public:
    static constexpr int kCommitsPerCheckpoint = 256;  // or a quarter of a second without commits

    explicit WalCheckpointer(std::filesystem::path dbFile);  // starts the thread
    ~WalCheckpointer();                                     // stops and joins it
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    void NoteCommit();  // cheap; wakes the thread once enough commits have piled up

private:
    void Run();

    std::filesystem::path file_;
    std::atomic<int> pending_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace engine
