// How a value ends, told without its bytes: a long value is kept cut to its
// first bytes, yet its size and last byte decide its flag, and a continuation
// line may take back the '+' it ends with.
#pragma once

#include <cstdint>
#include <string_view>

namespace tagmetry {

struct TValueEnd {
  std::int64_t Size = 0;
  std::int64_t Pluses = 0;  // '+' bytes the value ends with
  char Before = 0;          // the byte before them, when there is one

  static TValueEnd Of(std::string_view bytes) {
    TValueEnd e;
    e.Append(bytes);
    return e;
  }
  void Append(std::string_view piece) {
    std::size_t plus = 0;
    while (plus < piece.size() && piece[piece.size() - 1 - plus] == '+') ++plus;
    Size += static_cast<std::int64_t>(piece.size());
    if (plus == piece.size()) {
      Pluses += static_cast<std::int64_t>(plus);
    } else {
      Pluses = static_cast<std::int64_t>(plus);
      Before = piece[piece.size() - 1 - plus];
    }
  }
  void Append(const TValueEnd& more) {
    Size += more.Size;
    if (more.Pluses == more.Size) {
      Pluses += more.Pluses;
    } else {
      Pluses = more.Pluses;
      Before = more.Before;
    }
  }
  // Takes back a final '+' (Pluses > 0).
  void DropPlus() {
    --Size;
    --Pluses;
  }
  char Last() const { return Size == 0 ? '\0' : Pluses > 0 ? '+' : Before; }
};

}  // namespace tagmetry
