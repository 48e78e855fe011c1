// The rates document as the XML parser reads it: libexpat on Linux, XmlLite on Windows. Each
// document gives the same parts on both; a refused one gives the same line on both, with each
// parser's own words for what it found there.
//
// Wine's xmllite, under which the Windows build is tested, lets through a few things that
// Windows' XmlLite refuses and reads no ISO-8859-1; a row of that kind says so, and is skipped
// there.
#include "core/money/ratesxml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ratesdocument.h"

namespace varnomel {
namespace {

bool UnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

// What ReadRatesXml gathered, in one line, so that a table row can say it.
std::string Parts(const RatesXml& xml) {
  std::string out = xml.euroEnvelope ? "envelope" : "other root";
  if (xml.foreignCube) out += " foreign";
  out += " sender=" + xml.sender + " dates=";
  for (const std::string& date : xml.dates) out += date + ";";
  out += " rates=";
  for (const RatesXmlRate& r : xml.rates)
    out += r.currency + ":" + r.rate + (r.dated ? "" : "(undated)") + ";";
  return out;
}

constexpr const char* kNamespaces =
    "xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01' "
    "xmlns='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'";

// The format's envelope around `body`.
std::string Envelope(const std::string& body) {
  return std::string("<gesmes:Envelope ") + kNamespaces + ">" + body + "</gesmes:Envelope>";
}

struct ReadCase {
  const char* name;
  std::string xml;
  std::string parts;
  const char* notOnWine = nullptr;  // what Wine's xmllite does otherwise
};

class ReadsTheParts : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsTheParts, AlikeOnEverySystem) {
  if (GetParam().notOnWine && UnderWine())
    GTEST_SKIP() << "Wine's xmllite " << GetParam().notOnWine;
  const RatesXml xml = ReadRatesXml(GetParam().xml);
  ASSERT_TRUE(xml.wellFormed) << xml.error;
  EXPECT_EQ(xml.error, "");
  EXPECT_EQ(Parts(xml), GetParam().parts);
}

std::string Utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += {c, '\0'};
  return out;
}

const std::string kOneDay =
    "<Cube><Cube time='2026-12-18'><Cube currency='USD' rate='1.0866'/>"
    "<Cube currency='CNY' rate='7.8551'/></Cube></Cube>";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsTheParts,
    ::testing::Values(
        ReadCase{"TheDailyFile",
                 test::RatesDocument("2026-12-18", {{"USD", "1.0866"}, {"CNY", "7.8551"}}),
                 "envelope sender=European Central Bank dates=2026-12-18; "
                 "rates=USD:1.0866;CNY:7.8551;"},
        // Names are matched by namespace, not by how a document spells its prefixes.
        ReadCase{"OtherPrefixes",
                 "<g:Envelope xmlns:g='http://www.gesmes.org/xml/2002-08-01' "
                 "xmlns:e='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'>"
                 "<g:Sender><g:name>ECB</g:name></g:Sender><e:Cube><e:Cube time='2026-12-18'>"
                 "<e:Cube currency='USD' rate='1.0866'/></e:Cube></e:Cube></g:Envelope>",
                 "envelope sender=ECB dates=2026-12-18; rates=USD:1.0866;"},
        ReadCase{"ACubeOfNoNamespace",
                 "<gesmes:Envelope xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01'><Cube/>"
                 "</gesmes:Envelope>",
                 "envelope foreign sender= dates= rates="},
        ReadCase{"AnEnvelopeOfAnotherNamespace",
                 "<Envelope xmlns='http://www.gesmes.org/xml/2002-08-02'/>",
                 "other root sender= dates= rates="},
        // References, CDATA and line ends in the sender's name, blanks at its ends trimmed.
        ReadCase{"TheSendersNameAsTextOfAnyKind",
                 Envelope("<gesmes:Sender><gesmes:name>\r\n European &amp; <![CDATA[<Central>]]>"
                          "&#x20;B&#97;nk\r\nof Euro\r\n</gesmes:name></gesmes:Sender>" +
                          kOneDay),
                 "envelope sender=European & <Central> Bank\nof Euro dates=2026-12-18; "
                 "rates=USD:1.0866;CNY:7.8551;"},
        // Text after an element inside the name is not the name's.
        ReadCase{"TheNameStopsAtAnElementInIt",
                 Envelope("<gesmes:Sender><gesmes:name>ECB<b/>X</gesmes:name></gesmes:Sender>"),
                 "envelope sender=ECB dates= rates="},
        ReadCase{"ANameOutsideTheSenderIsNoSender", Envelope("<gesmes:name>ECB</gesmes:name>"),
                 "envelope sender= dates= rates="},
        // An empty dated Cube closes at once: the rate after it is outside it.
        ReadCase{"AnEmptyDatedCube",
                 Envelope("<Cube><Cube time='2026-12-18'/><Cube currency='USD' rate='1'/></Cube>"),
                 "envelope sender= dates=2026-12-18; rates=USD:1(undated);"},
        ReadCase{"ARateTwoLevelsInside",
                 Envelope("<Cube time='2026-12-18'><Cube><Cube currency='USD' rate='1'/></Cube>"
                          "</Cube>"),
                 "envelope sender= dates=2026-12-18; rates=USD:1(undated);"},
        // Prefixed attributes belong to another vocabulary; one of the pair alone still counts.
        ReadCase{"PrefixedAttributesAreNotTheFormats",
                 Envelope("<Cube time='2026-12-18' xmlns:x='urn:x'><Cube x:currency='USD' "
                          "x:rate='1' x:time='2026-12-19'/><Cube rate='2'/>"
                          "<Cube currency='JPY'/></Cube>"),
                 "envelope sender= dates=2026-12-18; rates=:2;JPY:;"},
        // Attribute values as XML gives them: references resolved, a tab or line end a blank.
        ReadCase{"AttributeValuesNormalised",
                 Envelope("<Cube time='2026-12-18'><Cube currency='U&#83;D' rate=\"&apos;1\t.0\n"
                          "\"/></Cube>"),
                 "envelope sender= dates=2026-12-18; rates=USD:'1 .0 ;"},
        ReadCase{"CommentsAndProcessingInstructionsAnywhere",
                 "<?xml version='1.0'?><!-- a --><?pi x?>" +
                     Envelope("<!-- b --><Cube><?pi y?><Cube time='2026-12-18'><!-- c -->"
                              "<Cube currency='USD' rate='1'/></Cube></Cube>") +
                     "<!-- d -->\n",
                 "envelope sender= dates=2026-12-18; rates=USD:1;"},
        ReadCase{"AByteOrderMark", "\xEF\xBB\xBF" + Envelope(kOneDay),
                 "envelope sender= dates=2026-12-18; rates=USD:1.0866;CNY:7.8551;"},
        ReadCase{"Utf16WithItsByteOrderMark", Utf16le(Envelope(kOneDay)),
                 "envelope sender= dates=2026-12-18; rates=USD:1.0866;CNY:7.8551;"},
        ReadCase{"ChineseInUtf8",
                 Envelope("<gesmes:Sender><gesmes:name>欧洲中央银行</gesmes:name></gesmes:Sender>"),
                 "envelope sender=欧洲中央银行 dates= rates="},
        ReadCase{
            "Latin1",
            "<?xml version='1.0' encoding='iso-8859-1'?>" +
                Envelope("<gesmes:Sender><gesmes:name>Banque centrale europ\xE9"
                         "enne</gesmes:name></gesmes:Sender>"),
            "envelope sender=Banque centrale européenne dates= rates=", "refuses the encoding"},
        // A prefix means what its nearest declaration says.
        ReadCase{"APrefixDeclaredAgainInside",
                 "<g:Envelope xmlns:g='urn:other'><g:Sender "
                 "xmlns:g='http://www.gesmes.org/xml/2002-08-01'><g:name>ECB</g:name></g:Sender>"
                 "</g:Envelope>",
                 "other root sender=ECB dates= rates=", "keeps the outer declaration"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::string xml;
  std::string line;                 // how the error begins: "line N: "
  const char* notOnWine = nullptr;  // what Wine's xmllite does otherwise
};

class RefusesTheDocument : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesTheDocument, AtTheSameLineAndWithNothingOfIt) {
  if (GetParam().notOnWine && UnderWine())
    GTEST_SKIP() << "Wine's xmllite " << GetParam().notOnWine;
  const RatesXml xml = ReadRatesXml(GetParam().xml);
  EXPECT_FALSE(xml.wellFormed);
  EXPECT_EQ(xml.error.substr(0, GetParam().line.size()), GetParam().line) << xml.error;
  const std::size_t colon = xml.error.find(": ");
  EXPECT_TRUE(colon != std::string::npos && colon + 2 < xml.error.size()) << "no reason given";
  EXPECT_EQ(Parts(xml), "other root sender= dates= rates=");
}

const std::string kDaily = test::RatesDocument("2026-12-18");
const std::string kCut = kDaily.substr(0, kDaily.size() - 30);

std::string LastLine(const std::string& text) {
  return "line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + ": ";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesTheDocument,
    ::testing::Values(
        RefusedCase{"Empty", "", "line 1: "},
        // Where the input ends too early, at its last line.
        RefusedCase{"OnlyADeclaration", "<?xml version='1.0'?>\n", "line 2: "},
        RefusedCase{"Blanks", "  \n\r\n  ", "line 3: "},
        RefusedCase{"CutOffInsideTheRoot", kCut, LastLine(kCut)},
        RefusedCase{"AnEndTagThatDoesNotMatch",
                    "<gesmes:Envelope xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01'>\n\n"
                    "<a></b>\n</gesmes:Envelope>",
                    "line 3: "},
        RefusedCase{"AnAttributeTwice", "<a>\n<Cube rate='1' rate='2'/></a>", "line 2: "},
        RefusedCase{"AnAttributeTwiceByNamespace",
                    "<a xmlns:p='urn:x' xmlns:q='urn:x'>\n<Cube p:rate='1' q:rate='2'/></a>",
                    "line 2: "},
        RefusedCase{"AnUnclosedAttribute", "<a>\n\n\n<Cube rate='1/></a>", "line 4: "},
        RefusedCase{"AnUndeclaredEntity", "<a>\n&nbsp;</a>", "line 2: ", "keeps it as text"},
        RefusedCase{"AnAmpersandAlone", "<a>\nfish & chips</a>", "line 2: ", "keeps it as text"},
        RefusedCase{"AnUndeclaredPrefix", "<a>\n<x:Cube/></a>", "line 2: "},
        RefusedCase{"AnUndeclaredAttributePrefix", "<a>\n<Cube x:currency='USD'/></a>", "line 2: "},
        RefusedCase{"ANameThatIsNone", "<a>\n<1Cube/></a>", "line 2: ", "takes it"},
        RefusedCase{"TwoRoots", "<a/>\n<b/>", "line 2: "},
        RefusedCase{"TextAfterTheRoot", "<a/>\nrates", "line 2: "},
        RefusedCase{"BytesThatAreNotUtf8", "<a>\n<b>\xC3\x28</b></a>", "line 2: "},
        RefusedCase{"BytesThatAreNotUtf8InAnAttribute", "<a>\n\r\n<Cube rate='\xFF'/></a>",
                    "line 3: "},
        RefusedCase{"AControlCharacter", "<a>\n\x01</a>", "line 2: "},
        RefusedCase{"AControlCharacterInAnAttribute", "<a>\n<Cube rate='1\x02'/></a>", "line 2: "},
        RefusedCase{"AControlCharacterByReference", "<a>\n&#1;</a>",
                    "line 2: ", "keeps the reference as text"},
        RefusedCase{"AHalfSurrogateByReference", "<a>\n&#xD800;</a>", "line 2: "},
        RefusedCase{"AnEncodingNeitherReads", "<?xml version='1.0' encoding='GBK'?>\n<a/>",
                    "line 1: "},
        RefusedCase{"AWindowsCodePage", "<?xml version='1.0' encoding='windows-1252'?><a/>",
                    "line 1: "},
        RefusedCase{"ADeclarationNotFirst", "\n<?xml version='1.0'?><a/>", "line 2: "},
        RefusedCase{"ADocumentType",
                    "<?xml version='1.0'?>\n\n<!DOCTYPE a SYSTEM 'file:///etc/passwd'><a/>",
                    "line 3: a document type declaration"},
        RefusedCase{"ADocumentTypeOfEntities", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
                    "line 1: a document type declaration"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnomel
