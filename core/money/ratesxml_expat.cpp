// The rates document through libexpat, on every system but Windows.
#include <expat.h>

#include "core/money/ratesxml_parser.h"

namespace varnomel::ratesxml {

namespace {

// With namespaces on, the parser names an element or attribute of a namespace by the namespace,
// this separator and the local name, and one of no namespace by its local name alone.
constexpr char kSeparator = '|';

struct Reader {
  XML_Parser parser = nullptr;
  RatesGatherer* gatherer = nullptr;
  bool refusedDoctype = false;
};

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  Reader& r = *static_cast<Reader*>(user);
  std::string_view element = name, ns;
  if (const std::size_t bar = element.rfind(kSeparator); bar != std::string_view::npos) {
    ns = element.substr(0, bar);
    element.remove_prefix(bar + 1);
  }
  Attributes found;
  for (const XML_Char** a = attributes; *a; a += 2) {
    const std::string_view attribute = a[0];
    if (attribute == "time") found.time = a[1];
    if (attribute == "currency") found.currency = a[1];
    if (attribute == "rate") found.rate = a[1];
  }
  r.gatherer->start(ns, element, found);
}

void XMLCALL OnEnd(void* user, const XML_Char*) { static_cast<Reader*>(user)->gatherer->end(); }

void XMLCALL OnText(void* user, const XML_Char* text, int length) {
  static_cast<Reader*>(user)->gatherer->text(
      std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL OnDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Reader& r = *static_cast<Reader*>(user);
  r.refusedDoctype = true;
  XML_StopParser(r.parser, XML_FALSE);
}

}  // namespace

ParseEnd Parse(std::string_view bytes, RatesGatherer* gatherer) {
  ParseEnd end;
  XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!parser) {
    end.reason = "no XML parser";
    return end;
  }
  Reader reader;
  reader.parser = parser;
  reader.gatherer = gatherer;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  const XML_Status status =
      XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  end.line = XML_GetCurrentLineNumber(parser);
  if (reader.refusedDoctype)
    end.kind = ParseEnd::Kind::kDocumentType;
  else if (status != XML_STATUS_OK)
    end.reason = XML_ErrorString(XML_GetErrorCode(parser));
  else
    end.kind = ParseEnd::Kind::kWellFormed;
  XML_ParserFree(parser);
  return end;
}

}  // namespace varnomel::ratesxml
