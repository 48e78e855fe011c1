// What both XML parsers share: the gathering of a rates document's parts, and the result of a
// read, well-formed or with its reason.
#include "core/money/ratesxml.h"

#include <climits>

#include "core/money/ratesxml_parser.h"
#include "core/text/textops.h"

namespace varnomel {

namespace ratesxml {

namespace {

constexpr std::string_view kGesmes = "http://www.gesmes.org/xml/2002-08-01";
constexpr std::string_view kEurofxref = "http://www.ecb.int/vocabulary/2002-08-01/eurofxref";

}  // namespace

void RatesGatherer::start(std::string_view ns, std::string_view local,
                          const Attributes& attributes) {
  ++depth_;
  if (depth_ == 1) out_->euroEnvelope = ns == kGesmes && local == "Envelope";
  if (ns == kGesmes && local == "Sender" && senderDepth_ == 0) senderDepth_ = depth_;
  if (ns == kGesmes && local == "name" && senderDepth_ != 0) inSenderName_ = true;
  if (local != "Cube") return;
  if (ns != kEurofxref) {
    out_->foreignCube = true;
    return;
  }
  if (attributes.time) {
    out_->dates.emplace_back(*attributes.time);
    if (datedCubeDepth_ == 0) {
      datedCubeDepth_ = depth_;
      datedCubeDay_ = out_->dates.size() - 1;
    }
  }
  if (!attributes.currency && !attributes.rate) return;
  RatesXmlRate entry;
  entry.currency = attributes.currency.value_or("");
  entry.rate = attributes.rate.value_or("");
  entry.dated = datedCubeDepth_ != 0 && datedCubeDepth_ == depth_ - 1;
  if (entry.dated) entry.day = datedCubeDay_;
  out_->rates.push_back(std::move(entry));
}

void RatesGatherer::end() {
  if (depth_ == datedCubeDepth_) datedCubeDepth_ = 0;
  if (depth_ == senderDepth_) senderDepth_ = 0;
  inSenderName_ = false;
  --depth_;
}

void RatesGatherer::text(std::string_view utf8) {
  if (inSenderName_) out_->sender.append(utf8);
}

}  // namespace ratesxml

RatesXml ReadRatesXml(std::string_view bytes) {
  RatesXml out;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    out.error = "document too large";
    return out;
  }
  ratesxml::RatesGatherer gatherer(&out);
  const ratesxml::ParseEnd end = ratesxml::Parse(bytes, &gatherer);
  if (end.kind == ratesxml::ParseEnd::Kind::kWellFormed) {
    out.wellFormed = true;
    out.sender = std::string(text::TrimBlanks(out.sender));
    return out;
  }
  // Nothing of a refused document is kept: how far each parser got before it stopped is its own.
  out = {};
  const std::string reason = end.kind == ratesxml::ParseEnd::Kind::kDocumentType
                                 ? "a document type declaration"
                                 : end.reason;
  out.error = end.line == 0 ? reason : "line " + std::to_string(end.line) + ": " + reason;
  return out;
}

}  // namespace varnomel
