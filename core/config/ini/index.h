#pragma once
// One reading of an INI file, for lookups by section and key. Only the section headers are found
// when the bytes arrive; the keys of a section's block are read the first time a lookup reaches
// it, so a window that reads three sections of a large catalogue parses those three alone. The
// file is read once per load whatever its size (the platform layer caps that), and a block
// without a single key costs nothing, so a file of endless headers builds no endless table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/config/ini/encoding.h"

namespace varnomel::ini {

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

  // A block of a section that holds at least one key: offsets into the body.
  struct Header {
    std::uint32_t hash;  // NameHash of the name, cut to 32 bits: collisions only cost a compare
    std::uint32_t name, nameSize, lines, linesSize;
  };
  struct BlockKeys {
    std::string values;  // the block's values as UTF-8, one after the other
    NameTable keys;      // key name -> its value in `values`
  };

  void findSections();
  std::string_view text(std::uint32_t at, std::uint32_t size) const {
    return encoding_.body.substr(at, size);
  }
  const NameTable& keysOf(const Header& block) const;

  const std::string bytes_;
  const Encoding encoding_;
  const bool gbk_;
  std::vector<Header> headers_;  // sorted by hash, then in file order
  mutable std::mutex mutex_;     // guards blocks_
  mutable std::unordered_map<std::uint32_t, std::unique_ptr<BlockKeys>> blocks_;  // by `lines`
};

}  // namespace varnomel::ini
