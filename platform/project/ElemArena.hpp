#pragma once
// Storage for many elements made one after the other, as a file read makes them: each is cut
// from a large block instead of being allocated on its own. Nothing is given back element by
// element; the blocks go when the arena does, and every element made from it (its counted
// reference's control block and the element in one piece) keeps the arena alive, so an
// element may outlive the project that made it.
//
// Making elements is not synchronized: one thread makes them at a time, as one thread
// changes a project. Dropping them may happen anywhere, since the arena's count is atomic.
// The maker takes the elements' references from a stock it counts ahead in bulk, so making
// an element costs no atomic operation; the rest of the stock goes back with the maker's own
// reference.
//
// The maker may drop many of its elements at once (Sweep): those that end then on its
// thread give their references back to its stock, and their ends are noted once, after the
// last, before their memory can go.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "base/Ref.hpp"
#include "model/ChangeStamp.hpp"

namespace PRJ {

class ElemArena {
public:
    ElemArena () = default;
    ElemArena (const ElemArena&) = delete;
    ElemArena& operator= (const ElemArena&) = delete;
    ~ElemArena ()
    {
        for (Block& block : blocks)
            ::operator delete (block.start);
    }

    void* Allocate (std::size_t size, std::size_t align)
    {
        constexpr std::size_t Align = alignof (std::max_align_t);
        if (align > Align)
            throw std::bad_alloc ();
        std::size_t offset = (used + Align - 1) & ~(Align - 1);
        if (blocks.empty () || offset + size > blocks.back ().size) {
            const std::size_t blockSize = size > BlockSize ? size : BlockSize;
            if (blocks.size () == blocks.capacity ())
                blocks.reserve (2 * blocks.size () + 8);   // so that the push below cannot lose the block
            blocks.push_back (Block { static_cast<std::byte*> (::operator new (blockSize)), blockSize });
            offset = 0;
        }
        used = offset + size;
        // The next piece, most often of the same size, is cut right after this one: asking its
        // lines into the cache now lets its first writes not wait on memory.
        std::byte* const start = blocks.back ().start;
        const std::size_t ahead = std::min (used + size, blocks.back ().size);
        for (std::size_t at = used; at < ahead; at += 64)
            __builtin_prefetch (start + at, 1);
        return start + offset;
    }

    std::size_t GetBlockCount () const { return blocks.size (); }

    // Counted references, for an arena made with new: it deletes itself when the last goes.
    // It is made with one, its maker's.
    //
    // One more, for an element about to be made: by the maker only.
    void TakeElemRef ()
    {
        if (stock == 0) {
            count.fetch_add (StockSize, std::memory_order_relaxed);
            stock = StockSize;
        }
        --stock;
    }
    // An element's reference, from any thread.
    void ReleaseElemRef () noexcept { Release (1); }
    // The maker's own reference and the stock it did not use: once, when it makes no more.
    void ReleaseMakerRef () noexcept { Release (1 + stock); }

    // Runs drop, in which the elements of this arena that end on this thread take no atomic
    // operation each: by the maker only. Elements that others still hold end later, the
    // usual way.
    template <typename Drop>
    void Sweep (Drop&& drop)
    {
        struct Restore {
            ElemArena* before;
            ~Restore ()
            {
                sweptHere = before;
                EDB::NoteElemChange ();
            }
        } restore { std::exchange (sweptHere, this) };
        drop ();
    }

private:
    template <typename T>
    friend class ElemArenaAllocator;

    bool IsSweptHere () const { return sweptHere == this; }
    // The reference of an element that ended in a sweep: to the stock, which its maker holds.
    void TakeBackElemRef () { ++stock; }

    void Release (long references) noexcept
    {
        if (count.fetch_sub (references, std::memory_order_acq_rel) == references)
            delete this;
    }

    static constexpr long StockSize = 1024;

    // Some 140 elements a block: large enough that the blocks cost nothing to count, small
    // enough that a project of a few elements wastes little.
    static constexpr std::size_t BlockSize = 64 * 1024;

    struct Block {
        std::byte*  start;
        std::size_t size;
    };
    std::vector<Block> blocks;
    std::size_t        used = 0;   // of the last block
    std::atomic<long>  count { 1 };
    long               stock = 0;   // references counted in count that no element holds yet
    // The arena this thread sweeps, if any.
    static inline thread_local ElemArena* sweptHere = nullptr;
};

// The allocator a counted reference keeps beside its object. A control block is allocated
// and deallocated once, so those two take and give back the block's reference to the arena;
// copies of the allocator (the counted reference makes some) are plain pointers.
template <typename T>
class ElemArenaAllocator {
public:
    using value_type = T;

    explicit ElemArenaAllocator (ElemArena& arena) : arena (&arena) {}
    template <typename U>
    ElemArenaAllocator (const ElemArenaAllocator<U>& other) : arena (other.arena)
    {
    }

    T* allocate (std::size_t n)
    {
        T* const piece = static_cast<T*> (arena->Allocate (n * sizeof (T), alignof (T)));
        arena->TakeElemRef ();
        return piece;
    }
    // The memory goes with the whole arena. Nothing touches the block after this, which may
    // have been the arena's last reference.
    void deallocate (T*, std::size_t) noexcept
    {
        if (arena->IsSweptHere ())
            arena->TakeBackElemRef ();
        else
            arena->ReleaseElemRef ();
    }
    // An element that ends in a sweep leaves its end to the sweep's one note.
    template <typename U>
    void destroy (U* object) noexcept
    {
        if (arena->IsSweptHere ())
            EDB::EndElemsNotingLater ([object] { object->~U (); });
        else
            object->~U ();
    }

    template <typename U>
    bool operator== (const ElemArenaAllocator<U>& other) const { return arena == other.arena; }

private:
    template <typename U>
    friend class ElemArenaAllocator;
    ElemArena* arena;
};

// The maker's hold on an arena, made with the first element.
class ElemArenaHold {
public:
    ElemArenaHold () = default;
    ElemArenaHold (const ElemArenaHold&) = delete;
    ElemArenaHold& operator= (const ElemArenaHold&) = delete;
    ~ElemArenaHold ()
    {
        if (arena != nullptr)
            arena->ReleaseMakerRef ();
    }

    ElemArena& Get ()
    {
        if (arena == nullptr)
            arena = new ElemArena;
        return *arena;
    }
    // Runs drop as a sweep of the arena (see ElemArena::Sweep), or as it is without one.
    template <typename Drop>
    void Sweep (Drop&& drop)
    {
        if (arena != nullptr)
            arena->Sweep (std::forward<Drop> (drop));
        else
            drop ();
    }

private:
    ElemArena* arena = nullptr;
};

template <typename T, typename... Args>
Tavi::Ref<T> NewRefIn (ElemArena& arena, Args&&... args)
{
    return Tavi::Ref<T> (std::allocate_shared<T> (ElemArenaAllocator<T> (arena), std::forward<Args> (args)...));
}

}  // namespace PRJ
