#pragma once
// The euro reference rates document of the European Central Bank (eurofxref-daily.xml), read
// with a real XML parser (libexpat). Only what the document says is gathered here; whether its
// rates may be used is for ReadReferenceRates (core/rates.h) to judge.
#include <string>
#include <string_view>
#include <vector>

namespace varnomel {

struct RatesXmlRate {
  std::string currency;  // the Cube's currency attribute as written; empty when absent
  std::string rate;      // its rate attribute as written; empty when absent
  bool dated = false;    // inside a Cube that carries the date, where the format puts every rate
};

struct RatesXml {
  bool wellFormed = false;
  std::string error;  // why not, with the line: expat's message, or a refused document type
  // The root element is the gesmes Envelope of the format: its rates are units per euro.
  bool euroEnvelope = false;
  // A Cube of another vocabulary than the euro reference rates: rates of something else.
  bool foreignCube = false;
  std::string sender;               // the text of gesmes:Sender/gesmes:name, blanks trimmed
  std::vector<std::string> dates;   // the time attribute of each Cube that has one, in order
  std::vector<RatesXmlRate> rates;  // each Cube with a currency or a rate attribute, in order
};

// Reads the document. A document type declaration is refused as not well-formed, so that no
// entity of any kind is ever declared or expanded.
RatesXml ReadRatesXml(std::string_view bytes);

}  // namespace varnomel
