#include "core/ratesxml.h"

#include <expat.h>

#include <climits>

#include "core/textops.h"

namespace varnomel {

namespace {

// Element names as the parser reports them with namespaces on: the namespace, "|", the local
// name.
constexpr char kSeparator = '|';
constexpr std::string_view kEnvelope = "http://www.gesmes.org/xml/2002-08-01|Envelope";
constexpr std::string_view kSender = "http://www.gesmes.org/xml/2002-08-01|Sender";
constexpr std::string_view kSenderName = "http://www.gesmes.org/xml/2002-08-01|name";
constexpr std::string_view kCube = "http://www.ecb.int/vocabulary/2002-08-01/eurofxref|Cube";

struct Reader {
  XML_Parser parser = nullptr;
  RatesXml* out = nullptr;
  int depth = 0;
  int senderDepth = 0;  // the depth of the open gesmes:Sender; 0 outside one
  bool inSenderName = false;
  int datedCubeDepth = 0;  // the depth of the open Cube with a time attribute; 0 outside one
  bool refusedDoctype = false;
};

const char* Attribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** a = attributes; *a; a += 2)
    if (name == *a) return a[1];
  return nullptr;
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  Reader& r = *static_cast<Reader*>(user);
  ++r.depth;
  const std::string_view element = name;
  if (r.depth == 1) r.out->euroEnvelope = element == kEnvelope;
  if (element == kSender && r.senderDepth == 0) r.senderDepth = r.depth;
  if (element == kSenderName && r.senderDepth != 0) r.inSenderName = true;
  if (element != kCube) {
    if (element.ends_with("|Cube") || element == "Cube") r.out->foreignCube = true;
    return;
  }
  // Unprefixed attributes belong to no namespace and keep their plain names.
  if (const char* time = Attribute(attributes, "time")) {
    r.out->dates.emplace_back(time);
    if (r.datedCubeDepth == 0) r.datedCubeDepth = r.depth;
  }
  const char* currency = Attribute(attributes, "currency");
  const char* rate = Attribute(attributes, "rate");
  if (!currency && !rate) return;
  RatesXmlRate entry;
  entry.currency = currency ? currency : "";
  entry.rate = rate ? rate : "";
  entry.dated = r.datedCubeDepth != 0 && r.datedCubeDepth == r.depth - 1;
  r.out->rates.push_back(std::move(entry));
}

void XMLCALL OnEnd(void* user, const XML_Char*) {
  Reader& r = *static_cast<Reader*>(user);
  if (r.depth == r.datedCubeDepth) r.datedCubeDepth = 0;
  if (r.depth == r.senderDepth) r.senderDepth = 0;
  r.inSenderName = false;
  --r.depth;
}

void XMLCALL OnText(void* user, const XML_Char* text, int length) {
  Reader& r = *static_cast<Reader*>(user);
  if (r.inSenderName) r.out->sender.append(text, static_cast<std::size_t>(length));
}

void XMLCALL OnDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Reader& r = *static_cast<Reader*>(user);
  r.refusedDoctype = true;
  XML_StopParser(r.parser, XML_FALSE);
}

}  // namespace

RatesXml ReadRatesXml(std::string_view bytes) {
  RatesXml out;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    out.error = "document too large";
    return out;
  }
  XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!parser) {
    out.error = "no XML parser";
    return out;
  }
  Reader reader;
  reader.parser = parser;
  reader.out = &out;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  const XML_Status status =
      XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  const unsigned long line = XML_GetCurrentLineNumber(parser);
  if (reader.refusedDoctype) {
    out.error = "line " + std::to_string(line) + ": a document type declaration";
  } else if (status != XML_STATUS_OK) {
    out.error = "line " + std::to_string(line) + ": " + XML_ErrorString(XML_GetErrorCode(parser));
  } else {
    out.wellFormed = true;
  }
  XML_ParserFree(parser);
  out.sender = std::string(text::TrimBlanks(out.sender));
  return out;
}

}  // namespace varnomel
