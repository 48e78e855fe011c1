#pragma once
// One reading of an INI file, for lookups by section and key. Only the section headers are found
// when the bytes arrive; the keys of a section's block are read the first time a lookup reaches
// it, so a window that reads three sections of a large catalogue parses those three alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/encoding.h"

namespace varnomel::ini {

// A file above this size is scanned at every lookup instead of being indexed: a damaged or runaway
// config.dat (a million headers) must not build tables several times its own size.
inline constexpr std::size_t kIndexLimit = 1u << 20;

class Index {
 public:
  explicit Index(std::string bytes);
  // The tables point into the bytes.
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  // The value of (section, key), both UTF-8 and trimmed, as UTF-8; nullopt when absent. Names
  // match as SameName says; where a key stands twice, the first wins, and the blocks of a section
  // that stands twice read as one. Safe to call from several threads at once.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  // True when the bytes are UTF-8 (they begin with a UTF-8 byte-order mark), false for GBK.
  bool utf8() const { return encoding_.utf8; }

 private:
  // Names with a text each, in the order added, looked up by a binary search on their hash.
  class NameTable {
   public:
    explicit NameTable(bool gbk = false, std::size_t expected = 0) : gbk_(gbk) {
      entries_.reserve(expected);
    }
    void add(std::string_view name, std::string_view text);
    void sort();  // after the last add, before the first lookup
    // Calls f(number, text) for the entries of the name in the order they were added (`number`
    // counts from 0 in that order) until f returns false.
    template <typename F>
    void forEach(std::string_view name, F f) const;

   private:
    struct Entry {
      std::size_t hash;
      std::uint32_t number;
      std::string_view name, text;
    };
    std::vector<Entry> entries_;
    bool gbk_;
  };

  struct BlockKeys {
    std::once_flag read;
    std::string values;  // the block's values as UTF-8, one after the other
    NameTable keys;      // key name -> its value in `values`, filled on first use
  };

  void findSections();
  const NameTable& keysOf(std::uint32_t block, std::string_view lines) const;
  std::optional<std::string> lookUp(std::string_view section, std::string_view key) const;
  std::optional<std::string> scan(std::string_view section, std::string_view key) const;

  const std::string bytes_;
  const Encoding encoding_;
  const bool gbk_;
  const bool indexed_;  // false: too large to index, scanned at every lookup instead
  NameTable headers_;   // section name -> the lines of that block, numbered in file order
  std::unique_ptr<BlockKeys[]> blockKeys_;
};

}  // namespace varnomel::ini
