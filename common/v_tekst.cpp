#include "common/v_tekst.h"

#include <algorithm>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

#include "xml/rvXML_text.h"

TTekst::TTekst(std::u16string_view s) {
  if (s.empty()) return;
  if (s.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
  void* p = ::operator new(sizeof(Blok) + (s.size() + 1) * sizeof(char16_t));
  b_ = new (p) Blok{{1}, static_cast<std::uint32_t>(s.size())};
  char16_t* z = reinterpret_cast<char16_t*>(b_ + 1);
  std::copy(s.begin(), s.end(), z);
  z[s.size()] = u'\0';
}

void TTekst::Zwolnij() noexcept {
  if (b_ == nullptr) return;
  // The last owner frees, and must see every write the other owners made
  // before they let go (there are none to the characters, but the block's
  // memory goes back to the heap).
  if (b_->odwolania.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    b_->~Blok();
    ::operator delete(b_);
  }
  b_ = nullptr;
}

std::ostream& operator<<(std::ostream& o, const TTekst& t) { return o << rvxml::ToUtf8(t.view()); }
