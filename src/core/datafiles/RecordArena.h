#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// Memory for the many records a large datafile holds, taken from a few large blocks instead of one request
// per record. A block's pages are provided a run at a time, which costs the system far less than providing
// them one by one as the records are first written; with `ahead`, a second thread provides the next block
// while the records of this one are made. A record made here is an ordinary shared object: it lives as long
// as something refers to it, wherever that is; a block is given back once the arena has moved on from it
// and none of its records is left.
class RecordArena {
public:
    explicit RecordArena(bool ahead);
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // A new T (value-initialised) sharing a block with others.
    template <typename T>
    std::shared_ptr<T> Make()
    {
        static_assert(sizeof(T) <= BlockSize / 16, "a record takes a small part of a block");
        return std::allocate_shared<T>(Allocator<T>{this});
    }

private:
    // Blocks are aligned to their size, so a record's block is found from the record's address.
    static constexpr std::size_t BlockSize = std::size_t{2} << 20;

    struct Block {
        std::atomic<std::size_t> Users{1};  // the records in it, and the arena while it takes from it
        std::uintptr_t Next = 0;
        std::uintptr_t Provided = 0;  // the pages below are provided
    };
    static Block* NewBlock(bool provideAll);
    static void Release(Block* block);

    void* Take(std::size_t size, std::size_t alignment);
    static void Give(void* p);
    Block* NextBlock();
    void MakeAhead();

    template <typename T>
    struct Allocator {
        using value_type = T;
        RecordArena* Arena;
        explicit Allocator(RecordArena* arena) : Arena(arena) {}
        template <typename U>
        explicit Allocator(const Allocator<U>& other) : Arena(other.Arena)
        {
        }
        T* allocate(std::size_t n) { return static_cast<T*>(Arena->Take(n * sizeof(T), alignof(T))); }
        void deallocate(T* p, std::size_t) { Give(p); }
        template <typename U>
        bool operator==(const Allocator<U>&) const
        {
            return true;  // any one gives back what another took
        }
    };

    Block* current_ = nullptr;
    // The second thread and the block it has ready.
    std::thread maker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Block* ready_ = nullptr;
    bool failed_ = false;
    bool stop_ = false;
};
