// The rates document through XmlLite, the XML parser every Windows since XP SP2 carries. MinGW-w64
// has its header but no import library, so xmllite.dll is loaded from the system folder (never
// from beside the program, where anyone who can write there could put another) the first time a
// document is read.
//
// Windows' XmlLite refuses what XML forbids; the XmlLite of Wine, where the Windows build is
// tested, lets some of it through (an attribute twice, an undeclared prefix, control characters,
// bytes that are not UTF-8). Those checks are made here as well, so that a document is read alike
// by either and by libexpat. Two differences from libexpat are settled here too: the encodings
// (libexpat's four: UTF-8, UTF-16, ISO-8859-1 and US-ASCII, where XmlLite knows two dozen) and the
// line of an error at the end of the input (the last line, where XmlLite may say the first).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: these need its types.
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/money/ratesxml_parser.h"
#include "core/platform/widetext.h"
#include "core/text/utf8.h"

namespace varnomel::ratesxml {

namespace {

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

CreateXmlReaderFunction TheCreateXmlReader() {
  static const CreateXmlReaderFunction create = []() -> CreateXmlReaderFunction {
    // By its full name: LOAD_LIBRARY_SEARCH_SYSTEM32 needs an update that Windows 7 may lack.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const HMODULE library = LoadLibraryW((std::wstring(folder, length) + L"\\xmllite.dll").c_str());
    if (!library) return nullptr;
    return reinterpret_cast<CreateXmlReaderFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")));
  }();
  return create;
}

struct Release {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using Held = std::unique_ptr<T, Release>;

constexpr const char* kNotInEncoding = "bytes that are not text in the document's encoding";
constexpr const char* kNotXmlCharacter = "a character XML does not allow";
constexpr const char* kTwice = "an attribute written twice";
constexpr const char* kUndeclaredPrefix = "a namespace prefix that is not declared";

// Why XmlLite stopped, for the errors a damaged or hostile answer brings; the rest by number.
std::string Reason(HRESULT error) {
  switch (static_cast<unsigned long>(error)) {
    case MX_E_ENCODING:
    case MX_E_ENCODINGSWITCH:
    case MX_E_ENCODINGSIGNATURE:
    case XML_E_INVALIDENCODING:
      return kNotInEncoding;
    case WC_E_ENCNAME:
      return "an encoding the parser does not know";
    case WC_E_XMLCHARACTER:
    case XML_E_INVALID_UNICODE:
      return kNotXmlCharacter;
    case WC_E_QUOTE:
      return "an attribute value without its quotes";
    case WC_E_ELEMENTMATCH:
      return "an end tag that does not match its start tag";
    case WC_E_UNIQUEATTRIBUTE:
      return kTwice;
    case WC_E_ROOTELEMENT:
    case WC_E_MOREDATA:
      return "something other than one root element";
    case WC_E_UNDECLAREDENTITY:
      return "a reference to an undeclared entity";
    case NC_E_UNDECLAREDPREFIX:
      return kUndeclaredPrefix;
    case WC_E_LEADINGXML:
    case WC_E_XMLDECL:
      return "an XML declaration that is not the first thing in the document";
    default:
      break;
  }
  char text[48];
  std::snprintf(text, sizeof text, "not well-formed (XmlLite error 0x%08lX)",
                static_cast<unsigned long>(error));
  return text;
}

// How the bytes are laid out: in units of one byte or of two (UTF-16, either byte order).
struct Layout {
  std::size_t unit = 1;
  bool bigEndian = false;
};

Layout LayoutOf(std::string_view bytes) {
  if (bytes.size() < 2) return {};
  const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
  if ((b0 == 0xFE && b1 == 0xFF) || b0 == 0) return {2, true};
  if ((b0 == 0xFF && b1 == 0xFE) || b1 == 0) return {2, false};
  return {};
}

// The line of the unit at `offset`, counting a line end as XML does: CR LF, CR or LF.
unsigned long LineAt(std::string_view bytes, Layout layout, std::size_t offset) {
  unsigned long line = 1;
  char16_t previous = 0;
  for (std::size_t i = 0; i + layout.unit <= std::min(offset, bytes.size()); i += layout.unit) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const char16_t c =
        layout.unit == 1
            ? first
            : static_cast<char16_t>(layout.bigEndian
                                        ? first << 8 | static_cast<unsigned char>(bytes[i + 1])
                                        : static_cast<unsigned char>(bytes[i + 1]) << 8 | first);
    if (c == u'\r' || (c == u'\n' && previous != u'\r')) ++line;
    previous = c;
  }
  return line;
}

// Where the first byte that is not UTF-8 is, or npos.
std::size_t FirstNonUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    if (NextCodePoint(bytes, &i) == kReplacementCharacter && i - start == 1) return start;
  }
  return std::string_view::npos;
}

// Encoding names compare without regard to case.
bool SameEncoding(std::wstring_view name, std::string_view known) {
  return std::equal(name.begin(), name.end(), known.begin(), known.end(), [](wchar_t a, char b) {
    return (a >= L'a' && a <= L'z' ? a - L'a' + L'A' : a) == static_cast<wchar_t>(b);
  });
}

// libexpat's encodings.
bool EncodingBothRead(std::wstring_view name) {
  for (std::string_view known :
       {"UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "ISO-8859-1", "US-ASCII"})
    if (SameEncoding(name, known)) return true;
  return false;
}

// Only the characters of XML: no control character but tab and the line ends, no U+FFFE or
// U+FFFF, every surrogate in a pair.
bool AllXmlCharacters(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || c == 0xFFFE || c == 0xFFFF)
      return false;
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

// The current node's namespace, local name, qualified name or value, empty when it has none.
template <HRESULT (STDMETHODCALLTYPE IXmlReader::*get)(LPCWSTR*, UINT*)>
std::wstring_view Part(IXmlReader* reader) {
  LPCWSTR text = nullptr;
  UINT length = 0;
  if (FAILED((reader->*get)(&text, &length)) || !text) return {};
  return {text, length};
}

// A prefixed name whose prefix names no namespace.
bool UndeclaredPrefix(IXmlReader* reader) {
  return Part<&IXmlReader::GetQualifiedName>(reader).find(L':') != std::wstring_view::npos &&
         Part<&IXmlReader::GetNamespaceUri>(reader).empty();
}

// The element the reader is on, with its attributes, then its end at once when it is empty.
// Gives the reason it is not well-formed, or "".
std::string ReportElement(IXmlReader* reader, RatesGatherer* gatherer) {
  const bool empty = reader->IsEmptyElement();
  if (UndeclaredPrefix(reader)) return kUndeclaredPrefix;
  const std::string ns = platform::Narrow(Part<&IXmlReader::GetNamespaceUri>(reader));
  const std::string local = platform::Narrow(Part<&IXmlReader::GetLocalName>(reader));
  std::vector<std::pair<std::wstring, std::wstring>> names;  // each attribute's namespace, name
  std::string time, currency, rate;
  Attributes found;
  for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK;
       at = reader->MoveToNextAttribute()) {
    if (UndeclaredPrefix(reader)) return kUndeclaredPrefix;
    const std::wstring_view attributeNs = Part<&IXmlReader::GetNamespaceUri>(reader);
    const std::wstring_view name = Part<&IXmlReader::GetLocalName>(reader);
    const std::wstring_view value = Part<&IXmlReader::GetValue>(reader);
    std::pair<std::wstring, std::wstring> expanded{attributeNs, name};
    if (std::find(names.begin(), names.end(), expanded) != names.end()) return kTwice;
    names.push_back(std::move(expanded));
    if (!AllXmlCharacters(value)) return kNotXmlCharacter;
    // Namespace declarations come as attributes of their own namespace: they are passed over as
    // any prefixed attribute is.
    if (!attributeNs.empty()) continue;
    if (name == L"time") found.time = time = platform::Narrow(value);
    if (name == L"currency") found.currency = currency = platform::Narrow(value);
    if (name == L"rate") found.rate = rate = platform::Narrow(value);
  }
  reader->MoveToElement();
  gatherer->start(ns, local, found);
  if (empty) gatherer->end();
  return {};
}

// The encoding the XML declaration the reader is on names; "" when it names none.
std::wstring DeclaredEncoding(IXmlReader* reader) {
  std::wstring encoding;
  for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK; at = reader->MoveToNextAttribute())
    if (Part<&IXmlReader::GetLocalName>(reader) == L"encoding")
      encoding = Part<&IXmlReader::GetValue>(reader);
  reader->MoveToElement();
  return encoding;
}

}  // namespace

namespace {

// A reader of XmlLite on the bytes, document types prohibited; null without xmllite.dll.
Held<IXmlReader> OpenReader(std::string_view bytes, Held<IStream>* input) {
  const CreateXmlReaderFunction create = TheCreateXmlReader();
  IXmlReader* rawReader = nullptr;
  if (create && FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&rawReader), nullptr)))
    rawReader = nullptr;
  Held<IXmlReader> reader(rawReader);
  *input = Held<IStream>(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                           static_cast<UINT>(bytes.size())));
  if (!reader || !*input ||
      FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
      FAILED(reader->SetInput(input->get())))
    return Held<IXmlReader>(nullptr);
  return reader;
}

// What the walk over the nodes has seen so far.
struct Walk {
  std::wstring encoding;
  int depth = 0;
  bool rootSeen = false;
};

// One node the reader is on. Returns the reason the document is refused, "" to go on.
std::string TakeNode(IXmlReader* reader, XmlNodeType type, Walk* walk, RatesGatherer* gatherer) {
  switch (type) {
    case XmlNodeType_XmlDeclaration:
      walk->encoding = DeclaredEncoding(reader);
      if (!walk->encoding.empty() && !EncodingBothRead(walk->encoding))
        return "an encoding other than UTF-8, UTF-16, ISO-8859-1 and US-ASCII";
      return {};
    case XmlNodeType_Element:
      walk->rootSeen = true;
      if (!reader->IsEmptyElement()) ++walk->depth;
      return ReportElement(reader, gatherer);
    case XmlNodeType_EndElement:
      --walk->depth;
      gatherer->end();
      return {};
    case XmlNodeType_Text:
    case XmlNodeType_CDATA:
    case XmlNodeType_Whitespace: {
      const std::wstring_view text = Part<&IXmlReader::GetValue>(reader);
      if (!AllXmlCharacters(text)) return kNotXmlCharacter;
      gatherer->text(platform::Narrow(text));
      return {};
    }
    default:
      return {};
  }
}

}  // namespace

ParseEnd Parse(std::string_view bytes, RatesGatherer* gatherer) {
  ParseEnd end;
  Held<IStream> input(nullptr);
  const Held<IXmlReader> reader = OpenReader(bytes, &input);
  if (!reader) {
    end.reason = "no XML parser (xmllite.dll)";
    return end;
  }
  const Layout layout = LayoutOf(bytes);
  Walk walk;
  bool cutShort = false;
  for (;;) {
    XmlNodeType type = XmlNodeType_None;
    const HRESULT read = reader->Read(&type);
    UINT line = 0;
    end.line = SUCCEEDED(reader->GetLineNumber(&line)) && line != 0 ? line : 1;
    if (read == static_cast<HRESULT>(WC_E_DTDPROHIBITED) ||
        (read == S_OK && type == XmlNodeType_DocumentType)) {
      end.kind = ParseEnd::Kind::kDocumentType;
      return end;
    }
    // The input ends: an error to XmlLite inside the root element, to Wine's not even there.
    if (read == S_FALSE || read == static_cast<HRESULT>(MX_E_INPUTEND)) {
      cutShort = read != S_FALSE || !walk.rootSeen || walk.depth != 0;
      break;
    }
    end.reason = FAILED(read) ? Reason(read) : TakeNode(reader.get(), type, &walk, gatherer);
    if (!end.reason.empty()) return end;
  }
  if (cutShort) {
    end.line = LineAt(bytes, layout, bytes.size());
    end.reason =
        walk.rootSeen ? "the document ends before its root element does" : "no root element";
    return end;
  }
  if (layout.unit == 1 && (walk.encoding.empty() || SameEncoding(walk.encoding, "UTF-8"))) {
    if (const std::size_t bad = FirstNonUtf8(bytes); bad != std::string_view::npos) {
      end.line = LineAt(bytes, layout, bad);
      end.reason = kNotInEncoding;
      return end;
    }
  }
  end.kind = ParseEnd::Kind::kWellFormed;
  return end;
}

}  // namespace varnomel::ratesxml
