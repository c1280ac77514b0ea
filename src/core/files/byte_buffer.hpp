#pragma once
// Bytes built for a file by direct writes. Unlike std::string::resize, making room does not fill
// it first: for a file of megabytes that fill is a whole extra pass over memory.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace relaydesk {

class ByteBuffer {
public:
    ByteBuffer() = default;

    const char* data() const noexcept { return data_.get(); }
    char* data() noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::string_view view() const noexcept { return {data_.get(), size_}; }

    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    // The bytes past the old size are unspecified until written.
    void resize_for_overwrite(std::size_t size) {
        if (size > capacity_) reserve(size > 2 * capacity_ ? size : 2 * capacity_);
        size_ = size;
    }
    void append(std::string_view bytes) {
        const std::size_t at = size_;
        resize_for_overwrite(at + bytes.size());
        if (!bytes.empty()) std::memcpy(data_.get() + at, bytes.data(), bytes.size());
    }
    void append(const char* first, const char* last) { append(std::string_view(first, static_cast<std::size_t>(last - first))); }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    ByteBuffer& operator+=(std::string_view bytes) {
        append(bytes);
        return *this;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The same for a std::string, which has no way to skip the fill: callers written for both use it.
inline void resize_for_overwrite(std::string& s, std::size_t size) { s.resize(size); }
inline void resize_for_overwrite(ByteBuffer& b, std::size_t size) { b.resize_for_overwrite(size); }

}  // namespace relaydesk
