// A driver's name as a record holds it. Every name the engine reads is cut to a few dozen
// characters (driver_name_chars, the name columns), so it is kept in the record itself: a season
// of a hundred thousand drivers is loaded, sorted and freed without a hundred thousand heap
// strings to allocate and free. A longer name (a record filled by hand) is kept whole, on the
// heap, so that no text is ever cut here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velt {

class name_text {
  public:
    // Characters kept in the record; the names the engine reads are at most driver_name_chars.
    static constexpr std::size_t inline_chars = 31;

    name_text() { inline_[0] = '\0'; }
    explicit name_text(std::string_view s) { set(s); }
    name_text(const name_text& other) { set(other.view()); }
    name_text(name_text&& other) noexcept { take(other); }
    name_text& operator=(const name_text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    name_text& operator=(name_text&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    name_text& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    ~name_text() { release(); }

    const char* data() const { return heap_ ? heap_ : inline_; }
    // NUL-terminated, as a std::string's.
    const char* c_str() const { return data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data(), size_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const name_text& a, const name_text& b) { return a.view() == b.view(); }
    friend bool operator==(const name_text& a, std::string_view b) { return a.view() == b; }

  private:
    void assign(std::string_view s) {
        // The bytes may be this name's own: they are copied before the old ones go.
        if (s.size() <= inline_chars && !heap_) {
            std::memmove(inline_, s.data(), s.size());
            inline_[s.size()] = '\0';
            size_ = std::uint32_t(s.size());
            return;
        }
        name_text copy(s);
        *this = std::move(copy);
    }
    void set(std::string_view s) {
        char* to = inline_;
        if (s.size() > inline_chars) to = heap_ = new char[s.size() + 1];
        if (!s.empty()) std::memcpy(to, s.data(), s.size());
        to[s.size()] = '\0';
        size_ = std::uint32_t(s.size());
    }
    void take(name_text& other) noexcept {
        size_ = other.size_;
        heap_ = other.heap_;
        if (!heap_) std::memcpy(inline_, other.inline_, size_ + 1);
        other.heap_ = nullptr;
        other.size_ = 0;
        other.inline_[0] = '\0';
    }
    void release() {
        delete[] heap_;
        heap_ = nullptr;
    }

    char* heap_ = nullptr;
    std::uint32_t size_ = 0;
    char inline_[inline_chars + 1];
};

}  // namespace velt
