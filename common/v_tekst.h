// The text fields of the records. A record has a field for every kind it can
// be, so most of its texts are empty, and a configuration of ten thousand
// commands holds more than a hundred thousand of them: here an empty one takes
// eight bytes instead of a string's thirty-two, and a copy of the records (the
// editor's undo keeps them) shares the characters instead of copying them.
//
// The characters never change once made; every change is an assignment of a
// new text. That is what makes sharing them between copies, and between
// threads, safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class TTekst {
 public:
  TTekst() noexcept = default;
  // Implicit, as for a string: a record's field is set from any text.
  TTekst(std::u16string_view s);
  TTekst(const std::u16string& s) : TTekst(std::u16string_view(s)) {}
  TTekst(const char16_t* s) : TTekst(std::u16string_view(s)) {}
  TTekst(const TTekst& o) noexcept : b_(o.b_) {
    if (b_ != nullptr) b_->odwolania.fetch_add(1, std::memory_order_relaxed);
  }
  TTekst(TTekst&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  TTekst& operator=(const TTekst& o) noexcept {
    TTekst(o).swap(*this);
    return *this;
  }
  TTekst& operator=(TTekst&& o) noexcept {
    TTekst(std::move(o)).swap(*this);
    return *this;
  }
  ~TTekst() { Zwolnij(); }

  void swap(TTekst& o) noexcept { std::swap(b_, o.b_); }

  std::u16string_view view() const noexcept {
    return b_ != nullptr ? std::u16string_view(Znaki(b_), b_->rozmiar) : std::u16string_view();
  }
  operator std::u16string_view() const noexcept { return view(); }
  std::u16string str() const { return std::u16string(view()); }
  // Ends with a zero character, for calls that take one.
  const char16_t* c_str() const noexcept { return b_ != nullptr ? Znaki(b_) : u""; }
  const char16_t* data() const noexcept { return c_str(); }
  std::size_t size() const noexcept { return b_ != nullptr ? b_->rozmiar : 0; }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return b_ == nullptr; }
  void clear() noexcept { TTekst().swap(*this); }

  // One exact overload for each kind of text it is compared with, so that no
  // comparison has to choose between two conversions.
  friend bool operator==(const TTekst& a, const TTekst& b) noexcept { return a.b_ == b.b_ || a.view() == b.view(); }
  friend bool operator==(const TTekst& a, std::u16string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TTekst& a, const std::u16string& b) noexcept { return a.view() == b; }
  friend bool operator==(const TTekst& a, const char16_t* b) noexcept { return a.view() == std::u16string_view(b); }

 private:
  struct Blok {
    std::atomic<std::uint32_t> odwolania;
    std::uint32_t rozmiar;
  };
  static const char16_t* Znaki(const Blok* b) noexcept { return reinterpret_cast<const char16_t*>(b + 1); }
  void Zwolnij() noexcept;

  Blok* b_ = nullptr;  // null: empty
};

// As UTF-8, for test failures and logs.
std::ostream& operator<<(std::ostream& o, const TTekst& t);

inline std::u16string operator+(const std::u16string& a, const TTekst& b) {
  std::u16string w;
  w.reserve(a.size() + b.size());
  return (w += a) += b.view();
}
inline std::u16string operator+(const TTekst& a, std::u16string_view b) {
  std::u16string w;
  w.reserve(a.size() + b.size());
  return (w += a.view()) += b;
}
