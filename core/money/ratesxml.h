#pragma once
// The euro reference rates documents of the European Central Bank (eurofxref-daily.xml, and
// eurofxref-hist-90d.xml with a dated Cube for each working day of the last 90 days), read
// with a real XML parser: libexpat, or on Windows the system's XmlLite. Only what the document
// says is gathered here; whether its rates may be used is for ReadReferenceRates
// (core/money/rates.h) to judge.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnomel {

struct RatesXmlRate {
  std::string currency;  // the Cube's currency attribute as written; empty when absent
  std::string rate;      // its rate attribute as written; empty when absent
  bool dated = false;    // inside a Cube that carries the date, where the format puts every rate
  std::size_t day = 0;   // dated: the index in RatesXml::dates of that Cube's date
};

struct RatesXml {
  bool wellFormed = false;
  // Why not, with the line: the parser's message, or a refused document type. The messages are
  // each parser's own; the line and the fact that the document is refused are the same on both.
  std::string error;
  // The root element is the gesmes Envelope of the format: its rates are units per euro.
  bool euroEnvelope = false;
  // A Cube of another vocabulary than the euro reference rates: rates of something else.
  bool foreignCube = false;
  std::string sender;               // the text of gesmes:Sender/gesmes:name, blanks trimmed
  std::vector<std::string> dates;   // the time attribute of each Cube that has one, in order
  std::vector<RatesXmlRate> rates;  // each Cube with a currency or a rate attribute, in order
};

// Reads the document. A document type declaration is refused as not well-formed, so that no
// entity of any kind is ever declared or expanded. Of a document that is not well-formed only
// the error is given.
RatesXml ReadRatesXml(std::string_view bytes);

}  // namespace varnomel
