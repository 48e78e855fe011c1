#pragma once
// Between the rates reader and the XML parser of the system it is built for: libexpat
// (ratesxml_expat.cpp) or Windows' XmlLite (ratesxml_win32.cpp). The parser reports elements and
// character data in document order; RatesGatherer makes the RatesXml of them, so that a document
// gives the same result whichever parser read it.
#include <optional>
#include <string>
#include <string_view>

#include "core/money/ratesxml.h"

namespace varnomel::ratesxml {

// The attributes of an element that the format reads, each only when written without a prefix:
// a prefixed attribute belongs to another vocabulary.
struct Attributes {
  std::optional<std::string_view> time, currency, rate;
};

class RatesGatherer {
 public:
  explicit RatesGatherer(RatesXml* out) : out_(out) {}

  // An element opens: its namespace (empty for none) and its local name.
  void start(std::string_view ns, std::string_view local, const Attributes& attributes);
  // The innermost open element closes; an empty element closes right after it opens.
  void end();
  // Character data (CDATA sections and references resolved), in pieces of any size.
  void text(std::string_view utf8);

 private:
  RatesXml* out_;
  int depth_ = 0;
  int senderDepth_ = 0;  // the depth of the open gesmes:Sender; 0 outside one
  bool inSenderName_ = false;
  int datedCubeDepth_ = 0;  // the depth of the open Cube with a time attribute; 0 outside one
  std::size_t datedCubeDay_ = 0;  // its date's index in RatesXml::dates
};

struct ParseEnd {
  enum class Kind { kWellFormed, kDocumentType, kMalformed };
  Kind kind = Kind::kMalformed;
  unsigned long line = 0;  // where the parser stopped, from 1; 0 when it never started
  std::string reason;      // for kMalformed, in the parser's terms
};

// Parses the whole document (at most INT_MAX bytes) with namespaces, reporting to `gatherer`.
// A document type declaration stops it before anything of it is read.
ParseEnd Parse(std::string_view bytes, RatesGatherer* gatherer);

}  // namespace varnomel::ratesxml
