#pragma once
// An editable copy of an INI file for one write. Every line that an edit does not touch keeps
// its bytes, and new lines take the line end the file already uses.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnomel::ini {

// Names and values that would not read back as written are refused; a line break would even let
// a value smuggle in keys and sections of its own. Names are checked as trimmed.
bool IsValidSectionName(std::string_view name);
bool IsValidKeyName(std::string_view name);
bool IsValidValue(std::string_view value);

using Entries = std::vector<std::pair<std::string_view, std::string_view>>;  // key, value

class Document {
 public:
  explicit Document(std::string bytes);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& bytes() const { return bytes_; }
  // The first character that GBK could not hold: the one that made an edit turn the file UTF-8,
  // or, when an edit was refused, the one it could not store. Empty when neither happened.
  const std::string& outsideGbk() const { return outsideGbk_; }
  bool switchedToUtf8() const { return switched_; }

  // The edits take UTF-8 names and values, trimmed and valid. A GBK file that cannot hold one of
  // the texts is re-encoded as UTF-8 with a byte-order mark rather than losing it; they return
  // false when that is refused because the file holds bytes that are not GBK (converting them
  // would damage them). Names match as SameName says.

  // Sets the first key of the name in the section, or adds it after the section's last key, or
  // adds the section at the end of the file.
  bool setKey(std::string_view section, std::string_view key, std::string_view value);
  // Writes the entries in order in place of the section's keys: its first block keeps its place
  // and header, its later blocks go. No entries: every block of the section goes, header and
  // all; a section that a GBK file cannot even name is not in it, so nothing changes.
  bool replaceSection(std::string_view section, const Entries& entries);

 private:
  // Offsets into bytes_ of one block of a section: its header line, and the end of its last key
  // (or other content) line. Blank and comment lines before the next header stay with what
  // follows.
  struct Block {
    size_t header = 0, headerEnd = 0, contentEnd = 0;
    bool headerTerminated = true, contentTerminated = true;  // the line has its line end
  };

  void detect();
  bool switchToUtf8();
  bool encode(const std::vector<std::string_view>& texts, std::vector<std::string>* out);
  template <typename F>
  void scan(F f) const;
  std::vector<Block> blocksOf(std::string_view section) const;
  // These take names and values in the file's encoding.
  void writeKey(std::string_view section, std::string_view key, std::string_view value);
  void removeBlocks(const std::vector<Block>& blocks, size_t from);
  void insertLines(size_t at, bool terminated, std::vector<std::string> texts);
  void appendSection(std::string_view section, std::vector<std::string> texts);

  std::string bytes_;  // the whole file, byte-order mark included
  std::string eol_;
  bool utf8_ = false;
  bool switched_ = false;
  std::string outsideGbk_;
};

}  // namespace varnomel::ini
