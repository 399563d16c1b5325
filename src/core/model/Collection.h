#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

// An ordered collection of shared objects counted from 1: append, item by position, remove by position, count.
template <typename T>
class Collection {
public:
    using Ptr = std::shared_ptr<T>;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Add(Ptr item) { items_.push_back(std::move(item)); }
    // Inserts so that the new item ends up at position (1 to Count()+1).
    void Insert(int position, Ptr item) { items_.insert(items_.begin() + (position - 1), std::move(item)); }
    // position 1 to Count(); anything else is a programming error.
    const Ptr& Item(int position) const
    {
        assert(position >= 1 && position <= Count());
        return items_[static_cast<std::size_t>(position - 1)];
    }
    void Replace(int position, Ptr item) { items_[static_cast<std::size_t>(position - 1)] = std::move(item); }
    void Remove(int position)
    {
        assert(position >= 1 && position <= Count());
        items_.erase(items_.begin() + (position - 1));
    }
    void Clear() { items_.clear(); }
    void Swap(int a, int b) { std::swap(items_[static_cast<std::size_t>(a - 1)], items_[static_cast<std::size_t>(b - 1)]); }
    void Reserve(std::size_t n) { items_.reserve(n); }
    // Appends n empty places and returns the first, for filling in place (by several threads at once, each
    // its own places) before the collection is read again. The places stay where they are until the
    // collection next grows.
    Ptr* AppendPlaces(std::size_t n)
    {
        const std::size_t first = items_.size();
        items_.resize(first + n);
        return items_.data() + first;
    }

    // 1-based position of item, or 0.
    int IndexOf(const T* item) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item)
                return static_cast<int>(i + 1);
        return 0;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ptr> items_;
};
