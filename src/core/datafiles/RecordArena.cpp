/*
 * Hands out memory for records by moving a pointer through large blocks, each freed as a whole. A
 * block's count covers its live records and the arena's own hold, so it can outlive the arena
 * until Give returns its last record. An optional thread keeps one block ready, passed over
 * through ready_ under mutex_; current_ has no lock, so calls to Take must not overlap.
 */
#include "core/datafiles/RecordArena.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <sys/mman.h>

namespace {
constexpr std::size_t HeaderSize = 64;
// Pages provided at a time while records are made in a block: few enough to be still at hand in the cache
// when the records are written.
constexpr std::size_t ProvideStep = 128 * 1024;

void Provide(std::uintptr_t from, std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    // Where the system cannot, the pages come one by one as they are written.
    madvise(reinterpret_cast<void*>(from), length, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)length;
#endif
}
}  // namespace

RecordArena::RecordArena(bool ahead)
{
    // hardware_concurrency() may return 0 for unknown, which also means no second thread.
    if (!ahead || std::thread::hardware_concurrency() < 2)
        return;
    try {
        maker_ = std::thread([this] { MakeAhead(); });
    } catch (const std::system_error&) {
        // No second thread to be had: the blocks are made as they are needed.
    }
}

RecordArena::~RecordArena()
{
    if (maker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        maker_.join();
        // Read without the lock, since the maker has ended by now.
        if (ready_)
            Release(ready_);
    }
    if (current_)
        Release(current_);
}

RecordArena::Block* RecordArena::NewBlock(bool provideAll)
{
    // Aligning a block to its own size lets Give find its start from any record's address.
    void* memory = ::operator new(BlockSize, std::align_val_t{BlockSize});
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::size_t provided = provideAll ? BlockSize : ProvideStep;
    Provide(begin, provided);
    Block* block = new (memory) Block;
    block->Next = begin + HeaderSize;
    block->Provided = begin + provided;
    return block;
}

void RecordArena::Release(Block* block)
{
    // The ordering makes other threads' last writes to the block visible before it is destroyed.
    if (block->Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        ::operator delete(static_cast<void*>(block), std::align_val_t{BlockSize});
    }
}

void RecordArena::MakeAhead()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !ready_; });
            if (stop_)
                return;
        }
        Block* block = nullptr;
        try {
            block = NewBlock(true);
        } catch (const std::bad_alloc&) {
            // The reader's thread then asks for its blocks itself, and learns of the shortage there.
        }
        {
            std::lock_guard lock(mutex_);
            ready_ = block;
            // Wakes a waiting NextBlock for good: the maker ends here, and later calls make their
            // own blocks.
            failed_ = !block;
        }
        changed_.notify_all();
        if (!block)
            return;
    }
}

RecordArena::Block* RecordArena::NextBlock()
{
    if (!maker_.joinable())
        return NewBlock(false);
    Block* block = nullptr;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_ || failed_; });
        block = ready_;
        ready_ = nullptr;
    }
    changed_.notify_all();
    return block ? block : NewBlock(false);
}

void* RecordArena::Take(std::size_t size, std::size_t alignment)
{
    // The size limit also ensures that a record fits a fresh block, so the loop below ends.
    if (size > BlockSize / 16 || alignment > HeaderSize)
        throw std::bad_alloc();
    for (;;) {
        if (current_) {
            // Rounds up to the alignment, a power of two: offset 100 with alignment 16 gives 115,
            // then 112 once the low bits are cleared.
            const std::uintptr_t at = (current_->Next + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
            const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(current_) + BlockSize;
            if (at + size <= end) {
                current_->Next = at + size;
                if (current_->Next > current_->Provided) {
                    const std::size_t length = std::min<std::size_t>(ProvideStep, end - current_->Provided);
                    Provide(current_->Provided, length);
                    current_->Provided += length;
                }
                // Relaxed is enough, as the arena's own hold keeps the block alive meanwhile.
                current_->Users.fetch_add(1, std::memory_order_relaxed);
                return reinterpret_cast<void*>(at);
            }
            Release(current_);
            // Cleared before NextBlock, which may throw; the destructor would otherwise release
            // the block twice.
            current_ = nullptr;
        }
        current_ = NextBlock();
    }
}

void RecordArena::Give(void* p)
{
    Release(reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{BlockSize} - 1)));
}
